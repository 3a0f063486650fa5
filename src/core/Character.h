#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Picture.h"

namespace cauldron {

// One visiting character: the portrait and name the roster shows and the progress of the
// character's quests. Authored records live for the whole run and are shared by pointer; the
// quest giver of the same name changes the run-time fields and the save restores them.
struct Character {
    // The stage of the character's current task.
    enum class TaskStages : std::int32_t { AtStart = 0, InProgress = 1, Finish = 2, InReload = 3 };

    Picture CharacterIcon;
    // Unique; quest givers and the save find the character by it.
    std::string CharacterName;
    // The current task, counted from 1.
    std::int32_t TaskID = 1;
    // Local time at which the current task was completed, in TaskDelayText's form; unset until
    // the first completion.
    std::optional<std::string> TaskDelay;
    // The name of taskStages, which the save stores.
    std::string TaskState = "AtStart";
    TaskStages taskStages = TaskStages::AtStart;
    bool IsDiscovered = false;

    // "AtStart", "InProgress", "Finish" or "InReload".
    static const char* StageName(TaskStages stage);
    // Sets the stage and the text that names it together, so they never disagree.
    void SetStage(TaskStages stage);
};

}  // namespace cauldron
