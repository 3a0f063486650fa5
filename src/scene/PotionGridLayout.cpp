/*
 * Places the shown children cell by cell in lines of equal length, then sets the height of an
 * ancestor row from the number of lines used.
 */
#include "scene/PotionGridLayout.h"

#include <algorithm>

#include "platform/Node.h"

namespace cauldron {

void PotionGridLayout::Arrange() {
    Node& node = GetNode();
    // The last cell needs no gap after it, hence the spacing added to the width: (848 + 16) / (270
    // + 16) gives 3 columns. The minimum of 1 keeps the divisions below valid when a cell is wider
    // than the line.
    const int columns = std::max(1, static_cast<int>((width + spacing) / (cell.x + spacing)));
    int placed = 0;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        if (!child.ActiveSelf() || child.IsDestroyed())
            continue;
        const int column = placed % columns;
        const int line = placed / columns;
        child.rect.anchorMin = {0.0f, 0.0f};
        child.rect.anchorMax = {0.0f, 0.0f};
        child.rect.pivot = {0.0f, 0.0f};
        child.rect.sizeDelta = cell;
        child.rect.anchoredPosition = {static_cast<float>(column) * (cell.x + spacing),
                                       static_cast<float>(line) * (cell.y + spacing)};
        ++placed;
    }
    // Rounds up: 5 cells in 3 columns make 2 lines, and with a cell height of 240 the grid is 2 *
    // 256 - 16 = 496 tall.
    const int lines = (placed + columns - 1) / columns;
    const float height =
        lines == 0 ? 0.0f : static_cast<float>(lines) * (cell.y + spacing) - spacing;
    Node* row = &node;
    for (int k = 0; k < rowLevels && row != nullptr; ++k)
        row = row->Parent();
    if (row != nullptr)
        row->rect.sizeDelta.y = rowBase + height;
}

}  // namespace cauldron
