/*
 * Matches a colour to its family by scanning the shapes in list order, so the first shape listing
 * an equal colour wins.
 */
#include "core/BubbleShapes.h"

namespace cauldron {

bool BubbleShapes::SameColour(const Color& p, const Color& q) {
    return Color::ToByte(p.r) == Color::ToByte(q.r) && Color::ToByte(p.g) == Color::ToByte(q.g) &&
           Color::ToByte(p.b) == Color::ToByte(q.b);
}

const BubbleShape* BubbleShapes::For(const Color& colour) const {
    for (const BubbleShape& shape : shapes) {
        for (const Color& c : shape.colours) {
            // The pointer leads into shapes; changing that vector invalidates it.
            if (SameColour(c, colour))
                return &shape;
        }
    }
    return nullptr;
}

}  // namespace cauldron
