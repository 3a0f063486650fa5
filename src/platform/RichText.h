#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace cauldron {

// Rich text as labels carry it: plain text with <color=#rrggbb>, <b>, <size=N> tags and their
// closing forms. Unknown tags stay in the text as written.
class RichText {
  public:
    // A stretch of text with one style.
    struct Run {
        std::string text;
        bool hasColor = false;
        Color color;
        bool bold = false;
        float sizeFactor = 1.0f;  // <size=N> relative to the label's size, N in percent or px
        float size = 0.0f;        // absolute size in canvas pixels when given, else 0
    };

    static std::vector<Run> Parse(std::string_view text);
    // The number of characters (UTF-8 code points) a player sees: tags excluded.
    static int VisibleLength(std::string_view text);
    // The text without its tags.
    static std::string Strip(std::string_view text);
};

}  // namespace cauldron
