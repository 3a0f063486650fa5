#pragma once

#include <string>
#include <vector>

#include "core/Dialogue.h"
#include "core/Task.h"

namespace cauldron {

struct Character;

// The authored part of one quest giver: the kind that plays the character, its tasks and
// lines, and its typing voice. The last entry of characterTasks is the task that repeats for
// ever, so lastTask and lastDialogue are copies of the entries at its position; the dialogue
// list holds one entry more, whose reload line stands in the wait after the last task.
struct QuestGiverContent {
    // The quest givers with a class of their own, by the name content files use; each plays
    // one character at most. Any other kind (or none) is played by the base quest giver, so a
    // new visitor needs only its entry and its portrait.
    static constexpr const char* kKinds[] = {"Knight", "Mage", "Necromancer", "Warrior", "Zombie"};

    Character* character = nullptr;
    std::string kind;
    std::vector<Task> characterTasks;
    std::vector<Dialogue> characterDialogueInTasks;
    Task lastTask;
    Dialogue lastDialogue;
    // The looping clip under assets/sounds that plays while a line types, and how it sounds.
    std::string typingClip;
    float typingPitch = 1.0f;
    float typingVolume = 1.0f;
    // Seconds after each typed character.
    float textTypeSpeed = 0.02f;
};

}  // namespace cauldron
