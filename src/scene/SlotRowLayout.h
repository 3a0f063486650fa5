#pragma once

#include <cstddef>

#include "platform/Component.h"

namespace cauldron {

// Centres a run of its node's children side by side, counting only the shown ones, so that a
// recipe of two slots sits as centred as one of four. The children of the run are anchored at
// the node's top centre with their pivot at their left; only their x is set.
class SlotRowLayout : public ComponentOf<SlotRowLayout> {
  public:
    std::size_t first = 0;
    std::size_t last = 0;
    float spacing = 12.0f;
    // Extra room after the first shown child (for what hangs from its right side).
    float firstGap = 0.0f;

    void Update() override { Arrange(); }
    void Arrange();
};

}  // namespace cauldron
