/*
 * Derives the saved stage text from the enum, so one call changes both.
 */
#include "core/Character.h"

namespace cauldron {

const char* Character::StageName(TaskStages stage) {
    switch (stage) {
        case TaskStages::AtStart:
            return "AtStart";
        case TaskStages::InProgress:
            return "InProgress";
        case TaskStages::Finish:
            return "Finish";
        case TaskStages::InReload:
            return "InReload";
    }
    // Reached only by a value outside the enum, such as a cast from 7.
    return "AtStart";
}

void Character::SetStage(TaskStages stage) {
    taskStages = stage;
    TaskState = StageName(stage);
}

}  // namespace cauldron
