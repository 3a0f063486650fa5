/*
 * Readies the Mage's task view, then listens for roster selections.
 */
#include "quests/Mage.h"

namespace cauldron {

void Mage::Start() {
    StartBase();
    TakeTypingSound();
    textTypingSound = textTyping;
    SubscribeToRoster();
}

}  // namespace cauldron
