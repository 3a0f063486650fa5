/*
 * Lays out the shown children of a run in two passes: the first adds up their widths, the second
 * places them from half the total left of centre. Arrange runs on every Update, so showing, hiding
 * or resizing a child moves the row.
 */
#include "scene/SlotRowLayout.h"

#include "platform/Node.h"

namespace cauldron {

void SlotRowLayout::Arrange() {
    Node& node = GetNode();
    float width = 0.0f;
    int shown = 0;
    // The range includes last, and the child count cuts it short when the node has fewer children.
    for (std::size_t i = first; i <= last && i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (!child->ActiveSelf())
            continue;
        width += child->rect.sizeDelta.x;
        ++shown;
    }
    if (shown == 0)
        return;
    // Three shown children 50 wide with spacing 12 and firstGap 10 make 150 + 24 + 10 = 184, so
    // their left edges fall at -92, -20 and 42, and the row ends at 92.
    width += spacing * static_cast<float>(shown - 1) + (shown > 1 ? firstGap : 0.0f);
    float x = -width * 0.5f;
    bool isFirst = true;
    for (std::size_t i = first; i <= last && i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!child->ActiveSelf())
            continue;
        child->rect.anchoredPosition.x = x;
        x += child->rect.sizeDelta.x + spacing + (isFirst ? firstGap : 0.0f);
        isFirst = false;
    }
}

}  // namespace cauldron
