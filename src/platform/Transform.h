#pragma once

#include "platform/Vector.h"

namespace cauldron {

// Where a world object sits relative to its parent: position in world units, scale, and a
// rotation in degrees (counter-clockwise).
struct Transform {
    Vector3 localPosition;
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    float rotation = 0.0f;
};

}  // namespace cauldron
