/*
 * Lets a keyboard or gamepad walk over and tap what a pointer could reach in a scene. On a frame
 * with a relevant key, Update lists the reachable targets afresh from the live tree, finds where
 * the focus stands among them, and then shows, moves, taps or nudges a slider. Between keys,
 * Follow and Ring keep the remembered rectangle in step with a node that moves. What lasts from
 * one call to the next is the focused node's pointer, its last rectangle and the shown and lost
 * flags; the pointer is only compared with live nodes here, so a node that has gone is never read
 * through it.
 */
#include "platform/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Button.h"
#include "platform/InputRouter.h"
#include "platform/Keyboard.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

namespace {

// An index no target can have, so Current can tell "not found" from the first target.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// A slider moves by a tenth of its length a key.
constexpr float kSliderStep = 0.1f;

// A node counts as within itself, and a null node is within nothing.
bool Within(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n != nullptr; n = n->Parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// Whether a tap at the middle of what shows of `node` reaches it, rather than whatever lies
// over it (an open menu, its dimming).
template <typename Taker>
bool Reaches(const Scene& scene, const Node& node, Vector2 at) {
    const Node* hit = InputRouter::HitUi(scene, at);
    if (hit == nullptr)
        return false;
    // The hit may be a child of the control, such as its label, so the search goes up to the
    // component that would take the tap. Finding a different control on the way means the tap
    // would go there, not to this node.
    const Taker* taker = hit->GetComponentInParent<Taker>();
    return taker != nullptr && &taker->GetNode() == &node;
}

// Samples the middle and a point 4 units inside each edge; one miss is enough to fail. For a view
// at 0,0 of 100 by 200 the points are (50,100), (50,4), (50,196), (4,100) and (96,100).
bool ListUncovered(const Scene& scene, const Rect& view, const Node& list) {
    const float inset = 4.0f;
    const Vector2 c = view.Center();
    const Vector2 points[] = {c,
                              {c.x, view.y + inset},
                              {c.x, view.y + view.h - inset},
                              {view.x + inset, c.y},
                              {view.x + view.w - inset, c.y}};
    for (const Vector2& p : points) {
        const Node* hit = InputRouter::HitUi(scene, p);
        if (hit == nullptr || !Within(hit, &list))
            return false;
    }
    return true;
}

// An empty clip means that no list encloses the node yet. The clip and the scroll view are passed
// by value, so what a list sets holds for its own subtree and not for its siblings.
void WalkUi(const Scene& scene, const Node& node, Rect clip, ScrollView* scroll,
            std::vector<FocusNavigator::Target>& out) {
    using Kind = FocusNavigator::Target::Kind;
    if (!node.ActiveSelf() || node.IsDestroyed())
        return;
    const Rect r = node.IsUi() ? node.CanvasRect() : Rect{};
    if (!r.Empty()) {
        const auto* button = node.GetComponent<Button>();
        const auto* slider = node.GetComponent<Slider>();
        const bool isButton = button != nullptr && button->enabled && button->interactable;
        const bool isSlider = slider != nullptr && slider->enabled && slider->interactable;
        if (isButton || isSlider) {
            // The tap is tried at the middle of the visible part, not of the whole control: a
            // button from y 180 to 220 in a list that ends at 200 is tested at 190, since its own
            // middle lies right on the edge.
            const Rect shown = clip.Empty() ? r : r.Intersect(clip);
            bool reachable = false;
            ScrollView* needs = nullptr;
            if (!shown.Empty()) {
                reachable = isButton ? Reaches<Button>(scene, node, shown.Center())
                                     : Reaches<Slider>(scene, node, shown.Center());
            } else if (scroll != nullptr) {
                // Scrolled out of its list: reachable when nothing covers any of the list,
                // since scrolling may bring it in at either end.
                reachable = ListUncovered(scene, clip, scroll->GetNode());
                // Set only for a target wholly scrolled out. For the others ScrollIntoView looks
                // for the list among the parents.
                needs = scroll;
            }
            if (reachable)
                out.push_back(
                    {const_cast<Node*>(&node), isButton ? Kind::Button : Kind::Slider, r, needs});
        }
    }
    if (auto* view = node.GetComponent<ScrollView>();
        view != nullptr && view->enabled && node.IsUi()) {
        clip = clip.Empty() ? r : clip.Intersect(r);
        // Must stop here: an empty clip handed to the children would read as no clip at all, and
        // everything in a list with no visible area would count as showing.
        if (clip.Empty())
            return;
        scroll = view;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        WalkUi(scene, *node.Child(i), clip, scroll, out);
}

// The walk ends at a user interface node, leaving its subtree to WalkUi, so no node is listed by
// both.
void WalkWorld(const Scene& scene, const Node& node, std::vector<FocusNavigator::Target>& out) {
    if (!node.ActiveSelf() || node.IsDestroyed() || node.IsUi())
        return;
    for (const auto& c : node.Components()) {
        auto* sprite = dynamic_cast<SpriteRenderer*>(c.get());
        if (sprite == nullptr || !sprite->enabled || sprite->IsDestroyed() || !sprite->Tappable())
            continue;
        const Vector2 at = scene.WorldToCanvas(node.WorldPosition());
        // Under the user interface, or under another sprite, a tap would not reach it.
        if (InputRouter::HitUi(scene, at) != nullptr || InputRouter::HitWorld(scene, at) != sprite)
            continue;
        // Turns a world radius into canvas units: 0.5 at 100 pixels per unit gives 50, so a square
        // of side 100 centred on the sprite.
        const float radius = sprite->tapRadius * scene.PixelsPerUnit();
        out.push_back({const_cast<Node*>(&node), FocusNavigator::Target::Kind::Sprite,
                       Rect{at.x - radius, at.y - radius, radius * 2.0f, radius * 2.0f}, nullptr});
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        WalkWorld(scene, *node.Child(i), out);
}

}  // namespace

std::vector<FocusNavigator::Target> FocusNavigator::Targets(const Scene& scene) {
    std::vector<Target> found;
    WalkWorld(scene, scene.Root(), found);
    WalkUi(scene, scene.Root(), Rect{}, nullptr, found);
    // Rows from the top: a target starts a new row unless its middle lies within the height
    // of the row's first; within a row, from the left.
    std::stable_sort(found.begin(), found.end(),
                     [](const Target& a, const Target& b) { return a.rect.y < b.rect.y; });
    std::vector<Target> ordered;
    ordered.reserve(found.size());
    std::size_t start = 0;
    while (start < found.size()) {
        // The row is measured against its topmost target alone, so it can't grow as targets join.
        // With a first target from y 0 to 40, one whose middle is at 30 joins the row and one
        // whose middle is at 50 starts the next.
        const Rect& first = found[start].rect;
        std::size_t end = start + 1;
        while (end < found.size() && found[end].rect.Center().y < first.y + first.h)
            ++end;
        std::stable_sort(found.begin() + static_cast<std::ptrdiff_t>(start),
                         found.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Target& a, const Target& b) { return a.rect.x < b.rect.x; });
        ordered.insert(ordered.end(), found.begin() + static_cast<std::ptrdiff_t>(start),
                       found.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return ordered;
}

// When several of these keys go down in one frame the first test that holds wins, so Up beats Down
// and any arrow beats Tab.
FocusNavigator::Move FocusNavigator::MoveAsked(const Keyboard& keys) {
    if (keys.WentDown("Up") || keys.WentDown("PadUp"))
        return Move::Up;
    if (keys.WentDown("Down") || keys.WentDown("PadDown"))
        return Move::Down;
    if (keys.WentDown("Left") || keys.WentDown("PadLeft"))
        return Move::Left;
    if (keys.WentDown("Right") || keys.WentDown("PadRight"))
        return Move::Right;
    if (keys.WentDown("Tab")) {
        return keys.IsHeld("Left Shift") || keys.IsHeld("Right Shift") ? Move::Previous
                                                                       : Move::Next;
    }
    return Move::None;
}

bool FocusNavigator::TapAsked(const Keyboard& keys) {
    return keys.WentDown("Return") || keys.WentDown("Keypad Enter") || keys.WentDown("Space") ||
           keys.WentDown("PadA");
}

// Needs at least one target, or the remainders divide by zero; Update returns before this on an
// empty list. Next and Previous wrap round the list, while the four directions stay at `from` when
// nothing lies that way.
std::size_t FocusNavigator::Step(const std::vector<Target>& targets, std::size_t from, Move move) {
    const std::size_t n = targets.size();
    if (move == Move::Next)
        return (from + 1) % n;
    // Adding n first keeps the unsigned index from going below zero: from 0 of 5 this gives 4.
    if (move == Move::Previous)
        return (from + n - 1) % n;
    const Rect& c = targets[from].rect;
    const Vector2 centre = c.Center();
    const bool across = move == Move::Left || move == Move::Right;
    // Canvas y grows downwards, so Down is positive like Right, and `ahead` is positive for
    // whatever lies in the direction asked.
    const float sign = move == Move::Right || move == Move::Down ? 1.0f : -1.0f;
    std::size_t best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i) {
        if (i == from)
            continue;
        const Rect& t = targets[i].rect;
        const Vector2 d = t.Center() - centre;
        const float ahead = (across ? d.x : d.y) * sign;
        if (ahead <= 1.0f)
            continue;
        // Beside one another along the other axis counts as in line.
        const float lo = across ? std::max(c.y, t.y) : std::max(c.x, t.x);
        const float hi = across ? std::min(c.y + c.h, t.y + t.h) : std::min(c.x + c.w, t.x + t.w);
        const float aside = hi > lo ? 0.0f : std::abs(across ? d.y : d.x);
        // Distance to the side costs double, so a target in line is preferred to a nearer one off
        // to the side: 100 ahead in line scores 100, while 40 ahead and 45 aside scores 130. On a
        // tie the earlier in reading order stays.
        const float score = ahead + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// Moves the content by just the overhang, so a target already in full view doesn't shift the list.
// With a view from y 100 to 300, a target from 280 to 320 moves the content up by 20.
void FocusNavigator::ScrollIntoView(const Target& target) {
    ScrollView* scroll = target.scroll;
    if (scroll == nullptr) {
        for (Node* n = target.node->Parent(); n != nullptr && scroll == nullptr; n = n->Parent())
            scroll = n->GetComponent<ScrollView>();
    }
    if (scroll == nullptr || scroll->content == nullptr)
        return;
    const Rect view = scroll->GetNode().CanvasRect();
    const Rect r = target.node->CanvasRect();
    Vector2& pos = scroll->content->rect.anchoredPosition;
    if (scroll->horizontal) {
        if (r.x < view.x)
            pos.x += view.x - r.x;
        else if (r.x + r.w > view.x + view.w)
            pos.x -= r.x + r.w - (view.x + view.w);
    }
    if (scroll->vertical) {
        if (r.y < view.y)
            pos.y += view.y - r.y;
        else if (r.y + r.h > view.y + view.h)
            pos.y -= r.y + r.h - (view.y + view.h);
    }
    scroll->Clamp();
}

void FocusNavigator::Focus(const Target& target, bool scroll) {
    focused_ = target.node;
    if (target.kind != Target::Kind::Sprite) {
        if (scroll)
            ScrollIntoView(target);
        // Read again rather than taken from the target, whose rectangle was measured before any
        // scrolling.
        rect_ = target.node->CanvasRect();
    } else {
        rect_ = target.rect;
    }
}

void FocusNavigator::Tap(const Target& target) {
    switch (target.kind) {
        case Target::Kind::Button:
            if (auto* button = target.node->GetComponent<Button>())
                button->Click();
            break;
        case Target::Kind::Sprite:
            if (auto* sprite = target.node->GetComponent<SpriteRenderer>())
                sprite->onTap.Raise();
            break;
        // Confirming does nothing on a slider; Update changes its value with Left and Right.
        case Target::Kind::Slider:
            break;
    }
}

Rect FocusNavigator::Ring(const Scene& scene) {
    if (!Shown())
        return {};
    // Looked up in the live tree: the node may have gone since the keys were read.
    std::vector<const Node*> stack{&scene.Root()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        // Skips the whole subtree, so a focused node under a hidden parent gets no ring.
        if (!n->ActiveSelf() || n->IsDestroyed())
            continue;
        if (n == focused_) {
            if (n->IsUi())
                return rect_ = n->CanvasRect();
            const Vector2 at = scene.WorldToCanvas(n->WorldPosition());
            // A sprite keeps the size it had when focused and is only centred anew on where it is
            // now.
            return rect_ = Rect{at.x - rect_.w * 0.5f, at.y - rect_.h * 0.5f, rect_.w, rect_.h};
        }
        for (std::size_t i = 0; i < n->ChildCount(); ++i)
            stack.push_back(n->Child(i));
    }
    // The rectangle kept in `rect_` is left alone, since Current measures from it to find the
    // nearest replacement.
    return {};
}

// Gives an index into `targets`, which must not be empty for it to be valid. With nothing focused
// before, it is the first in reading order.
std::size_t FocusNavigator::Current(const std::vector<Target>& targets) const {
    std::size_t at = kNone;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].node == focused_)
            at = i;
    }
    if (at == kNone && focused_ != nullptr) {
        // What had the focus went (hidden, or covered by a menu): the nearest thing takes it.
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Vector2 d = targets[i].rect.Center() - rect_.Center();
            const float distance = std::hypot(d.x, d.y);
            if (distance < nearest) {
                nearest = distance;
                at = i;
            }
        }
    }
    return at == kNone ? 0 : at;
}

void FocusNavigator::Follow(const Scene& scene) {
    if (!Shown())
        return;
    for (const Target& target : Targets(scene)) {
        if (target.node == focused_) {
            // Left where it is in its list: the player may be scrolling it with the wheel.
            Focus(target, false);
            return;
        }
    }
    // The node and its last rectangle are kept, so the next key can settle on the nearest target.
    lost_ = true;
}

void FocusNavigator::Update(Scene& scene) {
    const Keyboard& keys = scene.GetPlatform().keyboard;
    const Move move = MoveAsked(keys);
    const bool tap = TapAsked(keys);
    // Leaves before the tree is walked, so frames without a key skip the hit tests.
    if (move == Move::None && !tap)
        return;
    const std::vector<Target> targets = Targets(scene);
    if (targets.empty()) {
        // Forgets the old place, so when targets appear again the focus starts from the first of
        // them.
        focused_ = nullptr;
        return;
    }
    std::size_t at = Current(targets);
    if (!shown_ || lost_) {
        // The first key after a pointer, or ever, or after what had the focus went, shows
        // where the focus is and does no more.
        shown_ = true;
        lost_ = false;
        Focus(targets[at]);
        return;
    }
    const Target& current = targets[at];
    // Left and Right belong to the slider while it has the focus; Up, Down and Tab lead away from
    // it.
    if (current.kind == Target::Kind::Slider && (move == Move::Left || move == Move::Right)) {
        auto* slider = current.node->GetComponent<Slider>();
        slider->SetFromFraction(slider->Fraction() +
                                (move == Move::Right ? kSliderStep : -kSliderStep));
        Focus(current);
        return;
    }
    if (move != Move::None)
        at = Step(targets, at, move);
    // Done for a tap without a move as well, which brings the rectangle up to date. When both come
    // in one frame, the tap goes to the target just moved to.
    Focus(targets[at]);
    // Comes last because a tap runs callbacks that may change the tree, after which the node
    // pointers in `targets` may no longer hold.
    if (tap)
        Tap(targets[at]);
}

}  // namespace cauldron
