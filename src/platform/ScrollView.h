#pragma once

#include "platform/Component.h"
#include "platform/PointerEventData.h"
#include "platform/Vector.h"

namespace cauldron {

class Node;

// A scrolling list: the player drags its `content` node inside the view's own rectangle, which
// also clips what is drawn. The drag handlers are virtual so that a view can hand drags on.
class ScrollView : public ComponentOf<ScrollView> {
  public:
    Node* content = nullptr;
    bool horizontal = true;
    bool vertical = false;
    // Canvas pixels the content moves for one step of a mouse wheel.
    float scrollSensitivity = 90.0f;

    // Called when a pointer goes down on the view, before it is known to be a drag.
    virtual void OnInitializePotentialDrag(const PointerEventData& e);
    virtual void OnBeginDrag(const PointerEventData& e);
    virtual void OnDrag(const PointerEventData& e);
    virtual void OnEndDrag(const PointerEventData& e);
    // A wheel turned over the view by `steps` (y > 0 towards the start of the content). A view
    // that scrolls only sideways takes the wheel's usual up and down as left and right.
    virtual void OnScroll(Vector2 steps);

    bool IsDragging() const { return dragging_; }
    // 0 at the start of the content, 1 at its end, per axis.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);

    // Copies of a scroll view scroll their own copied content.
    std::unique_ptr<Component> Clone() const override;
    void RemapReferences(const CloneMap& map) override;

    // Scrolls so that `part` (a node inside the content) starts `margin` pixels past the view's
    // start edge on each axis the view scrolls, or as near as the content's ends allow.
    void BringToStart(const Node& part, float margin = 0.0f);
    // Scrolls the least that shows all of `part` inside the view (with `margin` to spare) on
    // each axis the view scrolls; a part already in view does not move.
    void BringIntoView(const Node& part, float margin = 0.0f);
    // Moves the content by `pixels` towards its end (negative: towards its start), as far as
    // its ends allow.
    void ScrollBy(Vector2 pixels);

    // Keeps the content inside the view: it cannot be dragged past either end, nor left past
    // its end when it gets shorter.
    void Clamp();

  private:
    bool dragging_ = false;
};

}  // namespace cauldron
