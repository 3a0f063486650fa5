#include "progression/RewardWaitingMark.h"

#include "platform/Node.h"
#include "progression/Achivements_UI.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

void RewardWaitingMark::Update() {
    if (mark == nullptr || book == nullptr)
        return;
    // The guided tour keeps the book shut until its step: no mark invites a tap it refuses.
    const bool waiting = book->AnyRewardToTake() && !Tutorial::InTutorial;
    if (mark->ActiveSelf() != waiting)
        mark->SetActive(waiting);
}

}  // namespace cauldron
