/*
 * Works out which part of the canvas takes taps and remembers where it lately changed. A recursive
 * walk merges the rectangles of tap-taking nodes into one bounding box, cut down by the scroll
 * views around them. Such a box can be noted together with a time, and a later query asks whether
 * a recent enough change covers a point.
 */
#include "platform/TapTargets.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"

namespace cauldron {

namespace {

// The bounding box of both, gaps included: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15}.
// An empty side is skipped, as its position could otherwise stretch the result.
Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.w, b.x + b.w);
    const float bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

void Gather(const Node& node, Rect clip, Rect& area) {
    if (node.IsDestroyed() || !node.IsUi())
        return;
    Rect r = node.CanvasRect();
    // An empty clip stands for no limit, so it is not intersected.
    if (!clip.Empty())
        r = r.Intersect(clip);
    if (TapTargets::TakesTaps(node))
        area = Union(area, r);
    if (node.GetComponent<ScrollView>() != nullptr) {
        clip = clip.Empty() ? node.CanvasRect() : clip.Intersect(node.CanvasRect());
        // Stops here because the children would read an empty clip as no limit at all.
        if (clip.Empty())
            return;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.Child(i);
        if (child.ActiveSelf())
            Gather(child, clip, area);
    }
}

}  // namespace

bool TapTargets::TakesTaps(const Node& node) {
    for (const auto& c : node.Components()) {
        if (!c->enabled || c->IsDestroyed())
            continue;
        if (dynamic_cast<const Button*>(c.get()) != nullptr)
            return true;
        if (dynamic_cast<const ScrollView*>(c.get()) != nullptr)
            return true;
        if (auto* slider = dynamic_cast<const Slider*>(c.get());
            slider != nullptr && slider->interactable) {
            return true;
        }
        if (auto* image = dynamic_cast<const Image*>(c.get());
            image != nullptr && image->raycastTarget) {
            return true;
        }
    }
    return false;
}

Rect TapTargets::Area(const Node& root) {
    Rect area;
    // The clip of the scroll views above the root.
    Rect clip;
    for (const Node* up = root.Parent(); up != nullptr; up = up->Parent()) {
        if (up->IsUi() && up->GetComponent<ScrollView>() != nullptr)
            clip = clip.Empty() ? up->CanvasRect() : clip.Intersect(up->CanvasRect());
    }
    Gather(root, clip, area);
    return area;
}

void TapTargets::Note(Rect area, double now) {
    if (area.Empty())
        return;
    // Drops what is older than kSettle, which keeps the list short: a note at 5.0 removes a change
    // made at 4.6.
    std::erase_if(changes_, [now](const Change& c) { return c.at < now - kSettle; });
    changes_.push_back({area, now});
}

bool TapTargets::ChangedSince(Vector2 point, double since) const {
    return std::any_of(changes_.begin(), changes_.end(),
                       [&](const Change& c) { return c.at >= since && c.area.Contains(point); });
}

}  // namespace cauldron
