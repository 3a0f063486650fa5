#pragma once

#include <string>
#include <vector>

#include "core/Dialogue.h"
#include "core/Task.h"

namespace cauldron {

struct Character;

// The authored part of one quest giver: which of the five plays the character, its tasks and
// lines, and its typing voice. The last entry of characterTasks is the task that repeats for
// ever, so lastTask and lastDialogue are copies of the entries at its position; the dialogue
// list holds one entry more, whose reload line stands in the wait after the last task.
struct QuestGiverContent {
    // The five quest givers of the game, by the name content files use.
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
