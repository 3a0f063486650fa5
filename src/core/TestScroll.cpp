/*
 * Decides at the start of a drag whether this view or the enclosing one scrolls, and keeps to that
 * choice until the drag ends. Awake finds the enclosing view, and routeToParent carries the
 * decision from OnBeginDrag to OnDrag and OnEndDrag.
 */
#include "core/TestScroll.h"

#include <cmath>

#include "platform/Node.h"
#include "platform/Platform.h"

namespace cauldron {

std::unique_ptr<Component> TestScroll::Clone() const {
    auto copy = std::make_unique<TestScroll>();
    copy->enabled = enabled;
    copy->order = order;
    copy->content = content;
    copy->horizontal = horizontal;
    copy->vertical = vertical;
    copy->parentScrollRect = nullptr;  // found again at start-up from the copy's own place
    copy->routeToParent = true;
    return copy;
}

void TestScroll::Awake() {
    // A tree with fewer than four levels above this node runs out at null; there is then no
    // enclosing view, and drags routed to it are dropped.
    Node* above = &GetNode();
    for (int i = 0; i < 4 && above != nullptr; ++i)
        above = above->Parent();
    parentScrollRect = above != nullptr ? above->GetComponent<ScrollView>() : nullptr;
    if (parentScrollRect != nullptr)
        GetPlatform().log.Log(above->Name());
}

void TestScroll::OnInitializePotentialDrag(const PointerEventData& e) {
    // The direction is not known yet, so both views prepare for the drag.
    if (parentScrollRect != nullptr)
        parentScrollRect->OnInitializePotentialDrag(e);
    ScrollView::OnInitializePotentialDrag(e);
}

void TestScroll::OnBeginDrag(const PointerEventData& e) {
    const float dx = std::fabs(e.delta.x);
    const float dy = std::fabs(e.delta.y);
    // A vertical-only view given a delta of (5, 2) hands the drag over; with (3, 3) neither test
    // holds and this view scrolls.
    if ((!horizontal && dx > dy) || (!vertical && dx < dy)) {
        routeToParent = true;
        if (parentScrollRect != nullptr)
            parentScrollRect->OnBeginDrag(e);
    } else {
        routeToParent = false;
        ScrollView::OnBeginDrag(e);
    }
}

void TestScroll::OnDrag(const PointerEventData& e) {
    if (routeToParent) {
        if (parentScrollRect != nullptr)
            parentScrollRect->OnDrag(e);
    } else {
        ScrollView::OnDrag(e);
    }
}

void TestScroll::OnEndDrag(const PointerEventData& e) {
    if (!routeToParent) {
        ScrollView::OnEndDrag(e);
    } else if (parentScrollRect != nullptr) {
        parentScrollRect->OnEndDrag(e);
    }
    routeToParent = false;
}

}  // namespace cauldron
