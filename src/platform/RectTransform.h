#pragma once

#include "platform/Rect.h"
#include "platform/Vector.h"

namespace cauldron {

// Where a user-interface rectangle sits inside its parent's rectangle, in canvas pixels with y
// growing downwards. Anchors are fractions of the parent (0,0 top left; 1,1 bottom right); the
// pivot is a fraction of this rectangle; anchoredPosition moves the pivot from the point the
// anchors give; sizeDelta adds to the size the anchors span.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 localScale{1.0f, 1.0f};

    // The rectangle inside `parent`, before this node's scale.
    Rect Resolve(const Rect& parent) const;

    // Fixed size, anchored at one point of the parent (`anchor`, also the pivot), moved by
    // `position`.
    static RectTransform At(Vector2 anchor, Vector2 position, Vector2 size);
    // Fills the parent, inset by `left, top, right, bottom` pixels.
    static RectTransform Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
};

}  // namespace cauldron
