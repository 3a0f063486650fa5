#pragma once

#include "platform/Color.h"

namespace cauldron {

// How colours look to people: CIELAB and its difference, WCAG's contrast between a text and
// what is behind it, and how a colour appears to a player with one of the three kinds of
// dichromacy. Used to check the game's palette, not to draw it.
struct Perception {
    // A colour in CIELAB (D65), where equal distances look about equally different.
    struct Lab {
        double L = 0.0;
        double a = 0.0;
        double b = 0.0;
    };

    // The cone type a dichromat lacks: red (protanopia), green (deuteranopia), blue
    // (tritanopia).
    enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };
    static constexpr Deficiency kDeficiencies[] = {Deficiency::Protanopia, Deficiency::Deuteranopia,
                                                   Deficiency::Tritanopia};
    static const char* Name(Deficiency deficiency);

    // An sRGB channel (0..1) in linear light, and back.
    static double Linear(double channel);
    static double Encoded(double linear);

    static Lab ToLab(const Color& c);
    // CIE76 difference: about 2 is the least a trained eye sees side by side; under 20 two
    // small bubbles moving past are easily taken for each other.
    static double Difference(const Color& p, const Color& q);

    // WCAG 2 relative luminance and contrast ratio (1 to 21). Alpha is ignored.
    static double Luminance(const Color& c);
    static double Contrast(const Color& p, const Color& q);

    // The colour as a dichromat sees it (Machado, Oliveira and Fernandes 2009, full severity,
    // applied in linear light); alpha is kept.
    static Color Simulate(const Color& c, Deficiency deficiency);
};

}  // namespace cauldron
