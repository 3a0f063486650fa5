#include "quests/Zombie.h"

#include "platform/Platform.h"
#include "quests/CharacterScrollSelect.h"
#include "quests/TaskDelayText.h"

namespace cauldron {

void Zombie::Start() {
    StartBase();
    TakeTypingSound();
    textTypingSound = textTyping;
    if (loadGame)
        loadGame("Character");
    // A completion time the save holds but no one can read (an edited file) is reported here;
    // the character's wait then counts as over when its view opens.
    if (characterScroll != nullptr) {
        for (const Character* c : characterScroll->allCharacters) {
            if (c != nullptr && c->TaskDelay && !TaskDelayText::Parse(*c->TaskDelay)) {
                GetPlatform().log.Log("Character " + c->CharacterName + ": task delay \"" +
                                      *c->TaskDelay + "\" cannot be read; the wait counts as over");
            }
        }
    }
    SubscribeToRoster();
}

}  // namespace cauldron
