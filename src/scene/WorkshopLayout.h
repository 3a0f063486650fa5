#pragma once

#include "platform/Vector.h"

namespace cauldron {

// Where the workshop's pieces stand. World units: the camera shows 10 units from bottom to top,
// centred on the origin, 192 canvas pixels a unit, and the portrait screen is 5.625 units wide.
// The bubbles rise from y = -1.94 between x = -1.56 and 1.5, so the cauldron's opening is
// placed on that line. Canvas pixels (1080x1920, y down) for the user interface.
struct WorkshopLayout {
    static constexpr float kWorldWidth = 5.625f;
    static constexpr float kWorldHeight = 10.0f;

    // The cauldron pictures are 620x520 with the opening centred at (310, 108); drawn 3.3
    // units wide that puts the opening at y = -1.94.
    static constexpr Vector3 kCauldron{-0.031f, -2.75f, 0.0f};
    static constexpr Vector2 kCauldronSize{3.3f, 2.77f};
    static constexpr Vector3 kWater{-0.031f, -1.995f, 0.0f};
    static constexpr Vector2 kWaterSize{2.344f, 0.426f};
    static constexpr Vector3 kFire{-0.031f, -3.656f, 0.0f};
    static constexpr Vector2 kFireSize{2.237f, 1.065f};
    static constexpr Vector3 kAlchemist{-2.03f, -2.66f, 0.0f};
    static constexpr Vector2 kAlchemistSize{1.594f, 2.479f};

    // Canvas: the plates on the cauldron's belly, the boil button right of it, the progress
    // bar in front of the fire, the result card above the cauldron, the panels at the bottom.
    static constexpr float kPlateY = 1470.0f;
    static constexpr Vector2 kPlateSize{170.0f, 120.0f};
    static constexpr Vector2 kBoilButton{970.0f, 1520.0f};
    static constexpr float kBoilButtonSize = 170.0f;
    static constexpr Vector2 kProgressBar{540.0f, 1660.0f};
    static constexpr Vector2 kProgressBarSize{480.0f, 52.0f};
    static constexpr Vector2 kResult{540.0f, 860.0f};
    static constexpr Vector2 kResultSize{600.0f, 500.0f};
    static constexpr float kPanelsTop = 1700.0f;
};

}  // namespace cauldron
