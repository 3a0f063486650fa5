/*
 * Readies the Knight's task view, taking its voice before copying it.
 */
#include "quests/Knight.h"

namespace cauldron {

void Knight::Start() {
    StartBase();
    TakeTypingSound();
    textTypingSound = textTyping;
    SubscribeToRoster();
}

}  // namespace cauldron
