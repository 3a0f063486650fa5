/*
 * Readies the Necromancer's task view, finding the roster before subscribing.
 */
#include "quests/Necromancer.h"

namespace cauldron {

void Necromancer::Start() {
    StartBase();
    TakeTypingSound();
    textTypingSound = textTyping;
    SubscribeToRoster();
}

}  // namespace cauldron
