#pragma once

#include "platform/Vector.h"

namespace cauldron {

// An axis-aligned rectangle; y grows downwards, as on the canvas and the screen.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // The overlap of two rectangles; zero size when they do not meet.
    Rect Intersect(const Rect& o) const;
    bool Empty() const { return w <= 0.0f || h <= 0.0f; }
    bool operator==(const Rect&) const = default;
};

}  // namespace cauldron
