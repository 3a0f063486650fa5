#pragma once

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Picture.h"

namespace cauldron {

// The mark each potion colour wears on its bubbles and on the bottle beside the progress bar,
// so that a player who cannot tell the colours apart matches shape to shape. Colours are
// grouped by family (the reds wear a heart, the greens a leaf ...): one family, one shape.
struct BubbleShape {
    std::string name;
    Picture picture;
    std::vector<Color> colours;
};

class BubbleShapes {
  public:
    std::vector<BubbleShape> shapes;

    // The shape of the family the colour belongs to (alpha and sub-step rounding aside), or
    // null for a colour no family lists.
    const BubbleShape* For(const Color& colour) const;

    // Whether two colours are the same as written in the content, #rrggbb.
    static bool SameColour(const Color& p, const Color& q);
};

}  // namespace cauldron
