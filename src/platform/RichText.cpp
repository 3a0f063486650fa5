/*
 * Splits tagged text into stretches of one style, using a stack of styles for nesting. Walk looks
 * for '<', lets ApplyTag recognise the tag and change the stack, and hands each stretch between
 * tags to a callback. Parse, VisibleLength and Strip differ only in that callback, so they agree
 * on what is a tag and what is text.
 */
#include "platform/RichText.h"

#include <cstdlib>

namespace cauldron {

namespace {

// The complete style at one nesting level. Each opening tag pushes a copy of the top with its own
// change, so popping brings back the whole outer style.
struct Style {
    bool hasColor = false;
    Color color;
    bool bold = false;
    float size = 0.0f;
    float sizeFactor = 1.0f;
};

// Reads the tag that starts at text[i] == '<'. Returns its length, or 0 when it is not a tag
// we know (then it is shown as written).
std::size_t ApplyTag(std::string_view text, std::size_t i, std::vector<Style>& stack) {
    const std::size_t end = text.find('>', i);
    if (end == std::string_view::npos)
        return 0;
    const std::string_view tag = text.substr(i + 1, end - i - 1);
    const std::size_t length = end - i + 1;
    Style top = stack.back();
    if (tag == "b") {
        top.bold = true;
    } else if (tag.starts_with("color=")) {
        auto c = Color::FromHex(tag.substr(6));
        if (!c)
            return 0;
        top.hasColor = true;
        top.color = *c;
    } else if (tag.starts_with("size=")) {
        std::string value(tag.substr(5));
        char* rest = nullptr;
        // What follows the number decides its meaning: "150%" gives a factor of 1.5, "24" a size
        // of 24, and "24px" is refused, so that tag stays visible as text.
        const float n = std::strtof(value.c_str(), &rest);
        if (rest == value.c_str() || n <= 0.0f)
            return 0;
        if (std::string_view(rest) == "%") {
            top.sizeFactor = n / 100.0f;
            top.size = 0.0f;
        } else if (*rest == '\0') {
            top.size = n;
        } else {
            return 0;
        }
    } else if (tag == "/b" || tag == "/color" || tag == "/size") {
        // A closing tag pops the innermost style whichever of the three names it carries. The base
        // entry is never popped, so stack.back() stays valid; a surplus closing tag is swallowed
        // without effect.
        if (stack.size() > 1)
            stack.pop_back();
        return length;
    } else {
        return 0;
    }
    stack.push_back(top);
    return length;
}

template <typename OnText>
void Walk(std::string_view text, OnText&& onText) {
    std::vector<Style> stack(1);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Copied before ApplyTag runs, because the text collected so far belongs to the style
            // in force before this tag, and a push may reallocate the stack.
            const Style before = stack.back();
            const std::size_t length = ApplyTag(text, i, stack);
            if (length > 0) {
                if (i > start)
                    onText(text.substr(start, i - start), before);
                i += length;
                start = i;
                continue;
            }
        }
        // An unrecognised '<' also gets here. Since start has not moved, it stays part of the
        // current stretch.
        ++i;
    }
    if (start < text.size())
        onText(text.substr(start), stack.back());
}

int CountCodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte character
        // such as C3 A9 counts once.
        if ((c & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view text) {
    std::vector<Run> runs;
    Walk(text, [&](std::string_view piece, const Style& style) {
        Run run;
        run.text = std::string(piece);
        run.hasColor = style.hasColor;
        run.color = style.color;
        run.bold = style.bold;
        run.size = style.size;
        run.sizeFactor = style.sizeFactor;
        runs.push_back(std::move(run));
    });
    return runs;
}

int RichText::VisibleLength(std::string_view text) {
    int n = 0;
    Walk(text, [&](std::string_view piece, const Style&) { n += CountCodePoints(piece); });
    return n;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    Walk(text, [&](std::string_view piece, const Style&) { out += piece; });
    return out;
}

}  // namespace cauldron
