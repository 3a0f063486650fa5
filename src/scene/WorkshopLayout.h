#pragma once

#include "platform/Vector.h"

namespace cauldron {

// Where the workshop's pieces stand, in world units (the camera shows 10 units from bottom to
// top, centred on the origin; the portrait screen is 5.625 units wide). The bubbles rise from
// the cauldron's opening at y = -1.94, so the cauldron is placed around that line.
struct WorkshopLayout {
    static constexpr float kWorldWidth = 5.625f;
    static constexpr float kWorldHeight = 10.0f;

    static constexpr Vector3 kCauldron{0.25f, -2.95f, 0.0f};
    static constexpr Vector2 kCauldronSize{2.9f, 2.43f};
    static constexpr Vector3 kWater{0.25f, -1.98f, 0.0f};
    static constexpr Vector2 kWaterSize{2.2f, 0.55f};
    static constexpr Vector3 kFire{0.25f, -3.95f, 0.0f};
    static constexpr Vector2 kFireSize{2.0f, 0.95f};
    static constexpr Vector3 kAlchemist{-1.85f, -2.45f, 0.0f};
    static constexpr Vector2 kAlchemistSize{1.9f, 2.95f};
};

}  // namespace cauldron
