#pragma once

#include "platform/Rect.h"
#include "platform/Vector.h"

namespace cauldron {

// Fits the reference canvas into an output of another size without stretching: one scale for
// both axes, centred, with bars on the sides that are left over.
struct Letterbox {
    float scale = 1.0f;
    Vector2 offset;

    static Letterbox Fit(Vector2 canvas, Vector2 output);
    Vector2 ToOutput(Vector2 canvasPoint) const {
        return {canvasPoint.x * scale + offset.x, canvasPoint.y * scale + offset.y};
    }
    Vector2 ToCanvas(Vector2 outputPoint) const {
        return {(outputPoint.x - offset.x) / scale, (outputPoint.y - offset.y) / scale};
    }
    Rect ToOutput(const Rect& r) const {
        return {r.x * scale + offset.x, r.y * scale + offset.y, r.w * scale, r.h * scale};
    }
};

}  // namespace cauldron
