/*
 * Starts a quest giver: shared set-up, typing voice, then roster subscription.
 */
#include "quests/Warrior.h"

namespace cauldron {

void Warrior::Start() {
    StartBase();
    TakeTypingSound();
    textTypingSound = textTyping;
    SubscribeToRoster();
}

}  // namespace cauldron
