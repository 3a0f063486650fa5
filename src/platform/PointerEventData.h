#pragma once

#include "platform/Vector.h"

namespace cauldron {

// A pointer's state as the drag handlers of scroll views receive it, in canvas pixels.
struct PointerEventData {
    Vector2 position;       // where the pointer is now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // movement since the previous event of this drag
};

}  // namespace cauldron
