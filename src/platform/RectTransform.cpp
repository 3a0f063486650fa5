/*
 * Turns anchors, pivot, offset and size delta into a rectangle in the parent's coordinates. At and
 * Stretch only fill in the fields for two common layouts; Resolve does the arithmetic.
 */
#include "platform/RectTransform.h"

namespace cauldron {

Rect RectTransform::Resolve(const Rect& parent) const {
    const float ax0 = parent.x + anchorMin.x * parent.w;
    const float ay0 = parent.y + anchorMin.y * parent.h;
    const float ax1 = parent.x + anchorMax.x * parent.w;
    const float ay1 = parent.y + anchorMax.y * parent.h;
    const float w = (ax1 - ax0) + sizeDelta.x;
    const float h = (ay1 - ay0) + sizeDelta.y;
    // With a parent 200 wide at x 0 and the default fields, w is 100, px is 100 and the left edge
    // lands at 50.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

RectTransform RectTransform::At(Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform r;
    r.anchorMin = anchor;
    r.anchorMax = anchor;
    r.pivot = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

RectTransform RectTransform::Stretch(float left, float top, float right, float bottom) {
    RectTransform r;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.pivot = {0.0f, 0.0f};
    r.anchoredPosition = {left, top};
    // Negative because the anchors already span the whole parent: insets of 10 and 20 in a width
    // of 200 leave 170, starting at 10.
    r.sizeDelta = {-(left + right), -(top + bottom)};
    return r;
}

}  // namespace cauldron
