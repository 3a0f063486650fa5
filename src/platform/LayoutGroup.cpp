/*
 * Places the shown children one after another by a running offset, pinning each to the node's
 * start edge, then sizes the node from where that offset ended.
 */
#include "platform/LayoutGroup.h"

#include <algorithm>

#include "platform/Node.h"

namespace cauldron {

void LayoutGroup::Arrange() {
    Node& node = GetNode();
    float at = padding + leading;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        // Skipped children take no room, not even a spacing.
        if (!child.ActiveSelf() || child.IsDestroyed())
            continue;
        RectTransform& r = child.rect;
        const Vector2 size = r.sizeDelta;
        if (direction == Direction::Horizontal) {
            r.anchorMin = {0.0f, 0.5f};
            r.anchorMax = {0.0f, 0.5f};
            r.pivot = {0.0f, 0.5f};
            r.anchoredPosition = {at, 0.0f};
            at += size.x * r.localScale.x + spacing;
        } else {
            r.anchorMin = {0.5f, 0.0f};
            r.anchorMax = {0.5f, 0.0f};
            r.pivot = {0.5f, 0.0f};
            r.anchoredPosition = {0.0f, at};
            at += size.y * r.localScale.y + spacing;
        }
    }
    if (!fitContent)
        return;
    // The loop leaves one spacing after the last child, taken off here. With padding and spacing
    // 16 and two children 100 wide, the offset ends at 248 and so does the length.
    const float length = std::max(0.0f, at - spacing + padding + trailing);
    RectTransform& own = node.rect;
    // The content grows from its start: its pivot and anchors sit at the start edge.
    if (direction == Direction::Horizontal) {
        own.sizeDelta.x = length;
    } else {
        own.sizeDelta.y = length;
    }
}

}  // namespace cauldron
