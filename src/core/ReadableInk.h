#pragma once

#include "platform/Color.h"

namespace cauldron {

// Text drawn in a colour of the content (a potion's own colour) must still read on the
// parchment behind it: these keep the colour's hue and darken it just enough.
class ReadableInk {
  public:
    // The contrast body text wants at the least (the common 4.5 : 1 of web guidelines).
    static constexpr float kBodyContrast = 4.5f;

    // Relative luminance of a colour's red, green and blue (sRGB), 0 for black to 1 for white.
    static float Luminance(const Color& color);
    // The contrast ratio between two colours, 1 (the same) to 21 (black on white).
    static float Contrast(const Color& a, const Color& b);
    // `ink` as it is when it already reads on `paper`, else the same hue darkened (its
    // channels scaled down together) to the least that reaches `ratio`. Alpha is kept.
    static Color On(const Color& ink, const Color& paper, float ratio = kBodyContrast);
};

}  // namespace cauldron
