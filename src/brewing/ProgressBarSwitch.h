#pragma once

#include <array>

#include "platform/Component.h"

namespace cauldron {

class BoilingIngridients;
class Node;

// Shows the progress bar that belongs to the cauldron's current level and hides the others;
// each level has its own bar, filled by the brew controller.
class ProgressBarSwitch : public ComponentOf<ProgressBarSwitch> {
  public:
    BoilingIngridients* plates = nullptr;
    // Levels One, Two and Three (Four uses the third bar).
    std::array<Node*, 3> bars{nullptr, nullptr, nullptr};

    void Update() override;
};

}  // namespace cauldron
