/*
 * Routes pointer, wheel and key events into clicks, drags, slider changes and sprite taps on a
 * scene. Handle converts the position to canvas pixels and picks the method; Down, Move and Up
 * then share the state of one press. Down records what was hit, Move decides when the press has
 * become a drag, and Up either ends the drag or delivers the tap. Move and Up do nothing unless a
 * Down came first. Nodes remembered from the press may be destroyed between events, so they are
 * looked up in the tree again before use.
 */
#include "platform/InputRouter.h"

#include <cmath>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/SpriteRenderer.h"
#include "platform/TapTargets.h"

namespace cauldron {

namespace {

// Walks the interface in drawing order; the last hit is the topmost.
void Walk(const Node& node, Vector2 p, Rect clip, Node*& hit) {
    if (!node.ActiveSelf() || node.IsDestroyed())
        return;
    if (node.IsUi()) {
        const Rect r = node.CanvasRect();
        const bool inClip = clip.Empty() || clip.Contains(p);
        if (inClip && r.Contains(p) && TapTargets::TakesTaps(node))
            hit = const_cast<Node*>(&node);
        // The clip narrows after the scroll view's own node was tested, so it limits only the
        // children. It is passed by value, so siblings keep the wider one.
        if (node.GetComponent<ScrollView>() != nullptr) {
            clip = clip.Empty() ? r : clip.Intersect(r);
            // An empty rectangle means "no clip" to the calls below, so a list with nothing
            // visible has to stop here, or its hidden rows would take hits.
            if (clip.Empty())
                return;
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Walk(*node.Child(i), p, clip, hit);
}

// Gathers tappable sprites parents first, the order HitWorld relies on to settle ties. A
// user-interface node ends the descent, so sprites below one are not collected.
void CollectSprites(const Node& node, std::vector<SpriteRenderer*>& out) {
    if (!node.ActiveSelf() || node.IsDestroyed() || node.IsUi())
        return;
    for (const auto& c : node.Components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get());
            s != nullptr && s->enabled && !s->IsDestroyed() && s->Tappable()) {
            out.push_back(s);
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        CollectSprites(*node.Child(i), out);
}

}  // namespace

Node* InputRouter::HitUi(const Scene& scene, Vector2 canvasPoint) {
    Node* hit = nullptr;
    Walk(scene.Root(), canvasPoint, Rect{}, hit);
    return hit;
}

SpriteRenderer* InputRouter::HitWorld(const Scene& scene, Vector2 canvasPoint) {
    std::vector<SpriteRenderer*> sprites;
    CollectSprites(scene.Root(), sprites);
    const Vector3 w = scene.CanvasToWorld(canvasPoint);
    SpriteRenderer* best = nullptr;
    for (SpriteRenderer* s : sprites) {
        // Later in tree order wins among equals, as it is drawn on top.
        if (s->HitTest(w.xy()) && (best == nullptr || s->sortingOrder >= best->sortingOrder))
            best = s;
    }
    return best;
}

// Searches the tree for the address and reads the node only once it is found there, so a pointer
// to a destroyed node is never followed. An inactive node counts as gone too.
bool InputRouter::Alive(const Scene& scene, const Node* node) {
    if (node == nullptr)
        return false;
    std::vector<const Node*> stack{&scene.Root()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n == node)
            return !n->IsDestroyed() && n->ActiveInHierarchy();
        for (std::size_t i = 0; i < n->ChildCount(); ++i)
            stack.push_back(n->Child(i));
    }
    return false;
}

// Looks the list up from the pressed node at each call rather than keeping a pointer to it; once
// that node is gone, the drag moves nothing.
ScrollView* InputRouter::Scroll(const Scene& scene) const {
    if (!Alive(scene, pressed_))
        return nullptr;
    return pressed_->GetComponentInParent<ScrollView>();
}

void InputRouter::Handle(Scene& scene, const InputEvent& event, const Letterbox& fit) {
    const Vector2 p = fit.ToCanvas(event.position);
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            Down(scene, p);
            break;
        case InputEvent::Kind::PointerMove:
            Move(scene, p);
            break;
        case InputEvent::Kind::PointerUp:
            Up(scene, p);
            break;
        case InputEvent::Kind::Wheel:
            Wheel(scene, p, event.wheel);
            break;
        case InputEvent::Kind::KeyDown:
            scene.GetPlatform().keyboard.Press(event.key);
            break;
        case InputEvent::Kind::KeyUp:
            scene.GetPlatform().keyboard.Release(event.key);
            break;
        default:
            break;
    }
}

void InputRouter::Down(Scene& scene, Vector2 p) {
    down_ = true;
    dragging_ = false;
    // Real time, so that a slowed or held game clock does not stretch the settling time.
    pressedAt_ = scene.GetPlatform().clock.RealTime();
    // Too soon after a panel opened or closed here: the finger was aimed at what was there
    // before. It may still drag a list, but it taps nothing.
    tapCancelled_ = scene.Taps().ChangedSince(p, pressedAt_ - TapTargets::kSettle);
    // Recorded even when the tap is already cancelled, because Scroll starts from this node to
    // find the list to drag.
    pressed_ = HitUi(scene, p);
    sprite_ = nullptr;
    if (pressed_ == nullptr && !tapCancelled_) {
        if (SpriteRenderer* s = HitWorld(scene, p))
            sprite_ = &s->GetNode();
    }
    data_ = PointerEventData{p, p, {0.0f, 0.0f}};
    last_ = p;
    Slider* slider =
        pressed_ != nullptr && !tapCancelled_ ? pressed_->GetComponentInParent<Slider>() : nullptr;
    slider_ = slider != nullptr && slider->interactable ? &slider->GetNode() : nullptr;
    if (slider_ != nullptr) {
        // A slider follows the finger from the press on, and never scrolls the list it is in.
        SlideTo(scene, p);
        return;
    }
    if (ScrollView* scroll = Scroll(scene))
        scroll->OnInitializePotentialDrag(data_);
}

void InputRouter::Move(Scene& scene, Vector2 p) {
    if (!down_)
        return;
    data_.position = p;
    if (slider_ != nullptr) {
        SlideTo(scene, p);
        return;
    }
    if (!dragging_) {
        const Vector2 moved = p - data_.pressPosition;
        // Measured from the press point, not the last event, so slow movement adds up. With a
        // threshold of 18, an offset of (10, 10) is about 14.1 and still a tap; (12, 15) is about
        // 19.2 and starts a drag.
        if (std::hypot(moved.x, moved.y) < dragThreshold)
            return;
        dragging_ = true;
        tapCancelled_ = true;  // a drag is not a tap
        if (ScrollView* scroll = Scroll(scene)) {
            // The first delta covers the whole way since the press, so the list does not lag
            // behind by the threshold; later ones run from the previous event.
            data_.delta = moved;
            scroll->OnBeginDrag(data_);
            scroll->OnDrag(data_);
        }
        last_ = p;
        return;
    }
    data_.delta = p - last_;
    last_ = p;
    if (ScrollView* scroll = Scroll(scene))
        scroll->OnDrag(data_);
}

void InputRouter::Up(Scene& scene, Vector2 p) {
    if (!down_)
        return;
    down_ = false;
    data_.position = p;
    if (slider_ != nullptr) {
        SlideTo(scene, p);
        slider_ = nullptr;
        pressed_ = nullptr;
        return;
    }
    // A panel that opened or closed under the finger while it was down takes the tap with it:
    // the release would land on something the press never aimed at.
    if (scene.Taps().ChangedSince(data_.pressPosition, pressedAt_) ||
        scene.Taps().ChangedSince(p, pressedAt_)) {
        tapCancelled_ = true;
    }
    if (dragging_) {
        data_.delta = p - last_;
        if (ScrollView* scroll = Scroll(scene))
            scroll->OnEndDrag(data_);
    } else if (!tapCancelled_ && Alive(scene, pressed_)) {
        // Released on the button it went down on.
        Button* button = pressed_->GetComponentInParent<Button>();
        // Buttons are compared, not nodes: pressing a button's background and releasing on its
        // caption still clicks, while sliding off it does not.
        Node* under = HitUi(scene, p);
        if (button != nullptr && under != nullptr &&
            under->GetComponentInParent<Button>() == button) {
            button->Click();
        }
    } else if (!tapCancelled_ && Alive(scene, sprite_)) {
        SpriteRenderer* sprite = HitWorld(scene, p);
        if (sprite != nullptr && &sprite->GetNode() == sprite_)
            sprite->onTap.Raise();
    }
    pressed_ = nullptr;
    sprite_ = nullptr;
    dragging_ = false;
}

void InputRouter::SlideTo(const Scene& scene, Vector2 p) {
    // Held by its node, which may have gone since the press.
    Slider* slider = Alive(scene, slider_) ? slider_->GetComponent<Slider>() : nullptr;
    // Clearing the pointer stops later events of this press from looking for the slider again.
    if (slider == nullptr) {
        slider_ = nullptr;
        return;
    }
    const Rect r = slider_->CanvasRect();
    // Canvas y grows downwards, so the vertical fraction is measured from the bottom edge: with y
    // 100, height 200 and the pointer at 150, it is (300 - 150) / 200 = 0.75. A pointer beyond the
    // rectangle gives a value outside 0..1, passed on as it is. A rectangle without size is
    // skipped to avoid dividing by zero.
    if (slider->direction == Slider::Direction::Vertical) {
        if (r.h > 0.0f)
            slider->SetFromFraction((r.y + r.h - p.y) / r.h);
    } else if (r.w > 0.0f) {
        slider->SetFromFraction((p.x - r.x) / r.w);
    }
}

// Independent of any press: the list is found from the topmost node that takes taps under the
// pointer, so a panel covering a list keeps the wheel from it.
void InputRouter::Wheel(Scene& scene, Vector2 p, Vector2 steps) {
    Node* under = HitUi(scene, p);
    if (under == nullptr)
        return;
    if (ScrollView* scroll = under->GetComponentInParent<ScrollView>())
        scroll->OnScroll(steps);
}

}  // namespace cauldron
