/*
 * Scrolls a content node by shifting its anchoredPosition along the enabled axes. Dragging, the
 * wheel and the calls that reveal a part each add an offset and finish in Clamp, which measures
 * the resulting canvas rectangles and pulls the content back into range. SetNormalizedPosition
 * instead works out its target from that range directly. Without content, these calls move
 * nothing.
 */
#include "platform/ScrollView.h"

#include <algorithm>

#include "platform/Node.h"

namespace cauldron {

std::unique_ptr<Component> ScrollView::Clone() const {
    auto copy = std::make_unique<ScrollView>(*this);
    // A copy made in the middle of a drag must not go on dragging; it waits for its own
    // OnBeginDrag.
    copy->dragging_ = false;
    return copy;
}

void ScrollView::RemapReferences(const CloneMap& map) {
    if (content != nullptr)
        content = map.Map(content);
}

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) {}

void ScrollView::OnBeginDrag(const PointerEventData&) {
    if (content == nullptr)
        return;
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (content == nullptr || !dragging_)
        return;
    if (horizontal)
        content->rect.anchoredPosition.x += e.delta.x;
    if (vertical)
        content->rect.anchoredPosition.y += e.delta.y;
    Clamp();
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnScroll(Vector2 steps) {
    if (content == nullptr)
        return;
    // Canvas y grows downwards, so turning the wheel up moves the content down.
    if (vertical) {
        content->rect.anchoredPosition.y += steps.y * scrollSensitivity;
    }
    if (horizontal) {
        // A view that scrolls only sideways also follows the ordinary wheel: steps (0, -1) at
        // sensitivity 30 move the content 30 to the left.
        const float sideways = vertical || steps.x != 0.0f ? -steps.x : steps.y;
        content->rect.anchoredPosition.x += sideways * scrollSensitivity;
    }
    Clamp();
}

void ScrollView::BringToStart(const Node& part, float margin) {
    if (content == nullptr)
        return;
    const Rect view = GetNode().CanvasRect();
    const Rect at = part.CanvasRect();
    // With the view at 0, margin 10 and the part at 300, the content moves by -290. Clamp may stop
    // it earlier near the end.
    if (horizontal)
        content->rect.anchoredPosition.x += view.x + margin - at.x;
    if (vertical)
        content->rect.anchoredPosition.y += view.y + margin - at.y;
    Clamp();
}

void ScrollView::BringIntoView(const Node& part, float margin) {
    if (content == nullptr)
        return;
    const Rect view = GetNode().CanvasRect();
    const Rect at = part.CanvasRect();
    // How far the part must move to lie inside: towards the start when it runs past the end,
    // and the start wins when the part is wider than the view.
    auto shift = [margin](float viewStart, float viewLength, float start, float length) {
        // View 0 to 100, margin 10: a part at 120 to 150 gets -60 and ends at 90. One 95 long at
        // 120 first gets -125, which puts its start at -5, so the second test changes that to -110
        // and it starts at 10.
        float d = 0.0f;
        if (start + length > viewStart + viewLength - margin)
            d = (viewStart + viewLength - margin) - (start + length);
        if (start + d < viewStart + margin)
            d = viewStart + margin - start;
        return d;
    };
    if (horizontal)
        content->rect.anchoredPosition.x += shift(view.x, view.w, at.x, at.w);
    if (vertical)
        content->rect.anchoredPosition.y += shift(view.y, view.h, at.y, at.h);
    Clamp();
}

void ScrollView::ScrollBy(Vector2 pixels) {
    if (content == nullptr)
        return;
    // Positive pixels move forward through the content, so the content itself goes the other way.
    if (horizontal)
        content->rect.anchoredPosition.x -= pixels.x;
    if (vertical)
        content->rect.anchoredPosition.y -= pixels.y;
    Clamp();
}

void ScrollView::Clamp() {
    if (content == nullptr)
        return;
    const Rect view = GetNode().CanvasRect();
    const Rect c = content->CanvasRect();
    Vector2& pos = content->rect.anchoredPosition;
    if (horizontal) {
        // Content narrower than the view rests at its start.
        const float minX = std::min(view.x, view.x + view.w - c.w);
        // Content 250 wide in a view from 0 to 100 may sit between -150 and 0. The std::min above
        // keeps the lower bound from passing the upper one, which std::clamp requires.
        const float x = std::clamp(c.x, minX, view.x);
        pos.x += x - c.x;
    }
    if (vertical) {
        const float minY = std::min(view.y, view.y + view.h - c.h);
        const float y = std::clamp(c.y, minY, view.y);
        pos.y += y - c.y;
    }
}

Vector2 ScrollView::NormalizedPosition() const {
    if (content == nullptr)
        return {};
    const Rect view = GetNode().CanvasRect();
    const Rect c = content->CanvasRect();
    const float rangeX = c.w - view.w;
    const float rangeY = c.h - view.h;
    // 0 is the start and 1 the end: content 250 wide at -75 in a view of 100 gives 75 / 150 = 0.5.
    // An axis with nothing to scroll reports 0.
    return {rangeX > 0 ? (view.x - c.x) / rangeX : 0.0f,
            rangeY > 0 ? (view.y - c.y) / rangeY : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    if (content == nullptr)
        return;
    const Rect view = GetNode().CanvasRect();
    const Rect c = content->CanvasRect();
    const float rangeX = std::max(0.0f, c.w - view.w);
    const float rangeY = std::max(0.0f, c.h - view.h);
    // Sets both axes, whatever `horizontal` and `vertical` say. Position 0.5 over a range of 150
    // puts the content 75 before the view's start.
    content->rect.anchoredPosition.x += (view.x - position.x * rangeX) - c.x;
    content->rect.anchoredPosition.y += (view.y - position.y * rangeY) - c.y;
}

}  // namespace cauldron
