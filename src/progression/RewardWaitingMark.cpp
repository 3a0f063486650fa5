#include "progression/RewardWaitingMark.h"

#include "platform/Node.h"
#include "progression/Achivements_UI.h"

namespace cauldron {

void RewardWaitingMark::Update() {
    if (mark == nullptr || book == nullptr)
        return;
    const bool waiting = book->AnyRewardToTake();
    if (mark->ActiveSelf() != waiting)
        mark->SetActive(waiting);
}

}  // namespace cauldron
