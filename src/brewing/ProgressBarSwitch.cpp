/*
 * Polls the boil level in every Update and calls SetActive just on bars whose state differs, so an
 * unchanged level costs only comparisons.
 */
#include "brewing/ProgressBarSwitch.h"

#include "brewing/BoilingIngridients.h"
#include "platform/Node.h"

namespace cauldron {

void ProgressBarSwitch::Update() {
    if (plates == nullptr)
        return;
    std::size_t shown = static_cast<std::size_t>(plates->boilLvl);
    if (shown > 2)
        shown = 2;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i] != nullptr && bars[i]->ActiveSelf() != (i == shown))
            bars[i]->SetActive(i == shown);
    }
}

}  // namespace cauldron
