#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/sdl/FontLibrary.h"

namespace cauldron::sdl {

// Where each piece of a rich-text label goes: lines broken at '\n' and, when wrapping, between
// words (inside a word only when it is longer than a whole line), runs of one style merged
// into segments. The layout is that of the whole text; drawing fewer visible characters cuts
// segments without moving anything, so text being typed out never reflows.
class TextLayout {
  public:
    // A stretch of one line in one style.
    struct Segment {
        std::string text;
        bool bold = false;
        int pixels = 0;  // em size of its face
        bool hasColor = false;
        Color color;  // its own colour when hasColor, else the label's
        int line = 0;
        int x = 0;  // from the left end of its line
        int y = 0;  // top, from the top of the layout
        int width = 0;
        int firstChar = 0;  // index of its first visible character in the whole text
        int chars = 0;      // code points in `text`
        bool ink = false;   // false when it is only spaces
    };

    struct Line {
        int top = 0;
        int height = 0;
        int width = 0;  // trailing spaces excluded
    };

    // What the layout depends on besides the text.
    struct Params {
        float pixels = 36.0f;  // the label's em size in output pixels
        bool bold = false;
        int wrapWidth = 0;         // 0 = no wrapping
        float canvasScale = 1.0f;  // output pixels per canvas pixel, for <size=N> in pixels
    };

    std::vector<Segment> segments;
    std::vector<Line> lines;
    int width = 0;
    int height = 0;

    static TextLayout Build(std::string_view richText, const Params& params, FontLibrary& fonts);

    // The first `count` code points of `text`.
    static std::string Prefix(std::string_view text, int count);
};

}  // namespace cauldron::sdl
