/*
 * Breaks rich text into positioned segments. Split turns the parsed runs into atoms; Run feeds
 * these in order to the current line, with PlaceWord and Break deciding where wrapping cuts;
 * EndLine merges the collected pieces into segments and fixes their widths and heights. Styles sit
 * once in a table and are referred to by index, entry 0 being the label's own. Character indexes
 * count code points of the parsed text and travel from atom to segment, so a painter can tell how
 * much of a segment is revealed.
 */
#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/RichText.h"

namespace cauldron::sdl {

namespace {

// The comparison covers the colour too, so StyleOf reuses an entry only on a full match and
// EndLine merges only pieces that are drawn alike.
struct Style {
    bool bold = false;
    int pixels = 0;
    bool hasColor = false;
    Color color;
    bool operator==(const Style&) const = default;
};

enum class AtomKind { Word, Space, Newline };

// The smallest piece the breaker moves: a word of one style, a run of spaces or a line break.
struct Atom {
    AtomKind kind = AtomKind::Word;
    std::string text;
    int style = 0;
    int firstChar = 0;
    int chars = 0;
};

// UTF-8 continuation bytes have the form 10xxxxxx. Counting the bytes that are not of this form
// counts code points: "é" is two bytes but counts once.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CodePoints(std::string_view s) {
    int n = 0;
    for (char c : s) {
        if (!IsContinuation(c))
            ++n;
    }
    return n;
}

// Stops at the first byte of the character after the last one wanted, so a cut never splits a
// sequence. For "aéb" and a count of 2 the answer is 3 bytes. A count past the end gives the full
// size.
std::size_t BytesOf(std::string_view s, int count) {
    std::size_t i = 0;
    int seen = 0;
    while (i < s.size()) {
        if (!IsContinuation(s[i])) {
            if (seen == count)
                break;
            ++seen;
        }
        ++i;
    }
    return i;
}

class Builder {
  public:
    // Both arguments are kept by reference and must outlive the builder.
    Builder(const TextLayout::Params& params, FontLibrary& fonts) : params_(params), fonts_(fonts) {
        // Style 0 is the label's own: empty lines take their height from it.
        Style base;
        base.bold = params.bold;
        base.pixels = ToPixels(params.pixels);
        styles_.push_back(base);
    }

    // The closing EndLine is unconditional: empty text still gives one line, and text ending in
    // '\n' gives an empty last line. The result is moved out, so a builder serves for one run
    // only.
    TextLayout Run(std::string_view richText) {
        Split(richText);
        for (std::size_t i = 0; i < atoms_.size();) {
            const Atom& a = atoms_[i];
            if (a.kind == AtomKind::Newline) {
                EndLine();
                ++i;
            } else if (a.kind == AtomKind::Space) {
                // Spaces are placed without a wrap check. They may run past the edge, and EndLine
                // drops them if the line ends there.
                Place(a.text, a.style, a.firstChar, a.chars, true);
                ++i;
            } else {
                i = PlaceWord(i);
            }
        }
        EndLine();
        return std::move(out_);
    }

  private:
    struct Placed {
        std::string text;
        int style = 0;
        int x = 0;
        int firstChar = 0;
        int chars = 0;
        bool space = false;
    };

    // The lower bound of 1 keeps a very small size or factor from asking for a face of zero
    // pixels.
    static int ToPixels(float size) {
        return std::clamp(static_cast<int>(std::lround(size)), 1, FontLibrary::kMaxPixels);
    }

    TTF_Font* Font(int style) { return fonts_.Get(styles_[style].bold, styles_[style].pixels); }

    // Text that cannot be measured counts as zero wide, so the layout still completes without a
    // font.
    int Measure(int style, const std::string& text) {
        TTF_Font* font = Font(style);
        if (font == nullptr || text.empty())
            return 0;
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
            return 0;
        return w;
    }

    int StyleOf(const RichText::Run& run) {
        Style s;
        // A run can add bold but cannot take away the label's own.
        s.bold = params_.bold || run.bold;
        // An absolute size is in canvas pixels and must be scaled, while the label's size is
        // already in output pixels. Size 20 at scale 1.5 gives 30; factor 0.5 on a label of 36
        // gives 18.
        s.pixels = ToPixels(run.size > 0.0f ? run.size * params_.canvasScale
                                            : params_.pixels * run.sizeFactor);
        s.hasColor = run.hasColor;
        s.color = run.color;
        for (std::size_t i = 0; i < styles_.size(); ++i) {
            if (styles_[i] == s)
                return static_cast<int>(i);
        }
        styles_.push_back(s);
        return static_cast<int>(styles_.size() - 1);
    }

    // A word whose style changes halfway becomes two Word atoms with nothing between them, and
    // PlaceWord relies on that adjacency to see one word.
    void Split(std::string_view richText) {
        int index = 0;
        for (const RichText::Run& run : RichText::Parse(richText)) {
            const int style = StyleOf(run);
            const std::string_view text = run.text;
            std::size_t i = 0;
            while (i < text.size()) {
                const char c = text[i];
                if (c == '\n') {
                    atoms_.push_back({AtomKind::Newline, {}, style, index, 1});
                    ++index;
                    ++i;
                } else if (c == '\r') {
                    ++index;  // counted as the player's text counts it, never drawn
                    ++i;
                } else if (c == ' ' || c == '\t') {
                    Atom a{AtomKind::Space, {}, style, index, 0};
                    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
                        // A tab turns into one space and still counts as one character, so later
                        // indexes stay in step with the text.
                        a.text += ' ';
                        ++a.chars;
                        ++i;
                    }
                    index += a.chars;
                    atoms_.push_back(std::move(a));
                } else {
                    std::size_t end = i;
                    while (end < text.size() && text[end] != ' ' && text[end] != '\t' &&
                           text[end] != '\n' && text[end] != '\r') {
                        ++end;
                    }
                    Atom a{AtomKind::Word, std::string(text.substr(i, end - i)), style, index, 0};
                    a.chars = CodePoints(a.text);
                    index += a.chars;
                    atoms_.push_back(std::move(a));
                    i = end;
                }
            }
        }
    }

    void Place(std::string text, int style, int firstChar, int chars, bool space) {
        // Must come before the text is moved into the line, or an empty string would be measured.
        const int width = Measure(style, text);
        line_.push_back({std::move(text), style, x_, firstChar, chars, space});
        x_ += width;
        if (!space)
            lineHasWord_ = true;
    }

    // Places the word that starts at atoms_[i] (it may span several styles) and returns the
    // index after it.
    std::size_t PlaceWord(std::size_t i) {
        std::size_t end = i;
        int width = 0;
        // The whole word is measured across its styles first, so a word that fits on a line is not
        // split where its style changes.
        while (end < atoms_.size() && atoms_[end].kind == AtomKind::Word) {
            width += Measure(atoms_[end].style, atoms_[end].text);
            ++end;
        }
        const int wrap = params_.wrapWidth;
        // With a wrap of 100, x_ at 70 and a word 40 wide, 110 is too much and the word starts a
        // new line. Leading spaces alone do not cause this: EndLine would trim them and leave an
        // empty line behind.
        if (wrap > 0 && lineHasWord_ && x_ + width > wrap)
            EndLine();
        // Tested afresh because EndLine has set x_ back to 0. Only a word that still does not fit
        // is cut.
        if (wrap > 0 && x_ + width > wrap) {
            for (std::size_t k = i; k < end; ++k)
                Break(atoms_[k]);
        } else {
            for (std::size_t k = i; k < end; ++k) {
                Place(atoms_[k].text, atoms_[k].style, atoms_[k].firstChar, atoms_[k].chars, false);
            }
        }
        return end;
    }

    // Places a word too long for any line, cut wherever the line ends.
    void Break(const Atom& atom) {
        std::string rest = atom.text;
        int first = atom.firstChar;
        TTF_Font* font = Font(atom.style);
        while (!rest.empty()) {
            const int total = CodePoints(rest);
            int extent = 0;
            // Starts at the full length, so without a font the rest is placed in one piece and the
            // loop ends.
            int count = total;
            if (font != nullptr) {
                TTF_MeasureUTF8(font, rest.c_str(), std::max(params_.wrapWidth - x_, 0), &extent,
                                &count);
            }
            // The last piece leaves its line open, so whatever follows the word continues beside
            // it.
            if (count >= total) {
                Place(rest, atom.style, first, total, false);
                return;
            }
            if (count <= 0) {
                // Spaces or an earlier part of the word may have used up the room, so the cut is
                // retried on a fresh line. That line is empty, so the next pass must place at
                // least one character and the loop cannot stall.
                if (!line_.empty()) {
                    EndLine();
                    continue;
                }
                count = 1;  // not even one character fits: show it anyway, one per line
            }
            const std::size_t bytes = BytesOf(rest, count);
            Place(rest.substr(0, bytes), atom.style, first, count, false);
            // The index moves with the text. Ten characters on lines that hold four give pieces
            // starting at 0, 4 and 8.
            first += count;
            rest.erase(0, bytes);
            EndLine();
        }
    }

    void EndLine() {
        // Trailing spaces are dropped from the line but not from the numbering: later segments
        // still count them in firstChar. A line of spaces alone becomes empty and takes its height
        // from style 0.
        while (!line_.empty() && line_.back().space)
            line_.pop_back();
        TextLayout::Line line;
        line.top = out_.height;
        int ascent = 0;
        int skip = 0;
        // The line takes the tallest ascent and the largest line skip among its pieces, so mixed
        // sizes share one baseline and do not overlap the next line.
        auto metrics = [&](int style) {
            if (TTF_Font* font = Font(style)) {
                ascent = std::max(ascent, TTF_FontAscent(font));
                skip = std::max(skip, TTF_FontLineSkip(font));
            }
        };
        if (line_.empty())
            metrics(0);
        for (const Placed& p : line_)
            metrics(p.style);
        line.height = skip;

        const std::size_t firstSegment = out_.segments.size();
        for (Placed& p : line_) {
            // Only segments of this line may be extended; the last segment of the line above is
            // out of bounds.
            if (out_.segments.size() > firstSegment) {
                TextLayout::Segment& last = out_.segments.back();
                // Indexes must be contiguous as well. In "ab\rcd" the second piece starts at 3,
                // not 2, and merging the two would make a cut by visible characters land one off.
                if (styles_[segmentStyles_.back()] == styles_[p.style] &&
                    last.firstChar + last.chars == p.firstChar) {
                    last.text += p.text;
                    last.chars += p.chars;
                    last.ink = last.ink || !p.space;
                    continue;
                }
            }
            TextLayout::Segment s;
            s.text = std::move(p.text);
            s.bold = styles_[p.style].bold;
            s.pixels = styles_[p.style].pixels;
            s.hasColor = styles_[p.style].hasColor;
            s.color = styles_[p.style].color;
            s.line = static_cast<int>(out_.lines.size());
            s.x = p.x;
            s.firstChar = p.firstChar;
            s.chars = p.chars;
            s.ink = !p.space;
            segmentStyles_.push_back(p.style);
            out_.segments.push_back(std::move(s));
        }
        for (std::size_t i = firstSegment; i < out_.segments.size(); ++i) {
            TextLayout::Segment& s = out_.segments[i];
            const int style = segmentStyles_[i];
            // Measured again on the merged text, since kerning between joined pieces can make it
            // differ from the sum of their widths.
            s.width = Measure(style, s.text);
            TTF_Font* font = Font(style);
            // Lowers smaller faces onto the shared baseline: with a line ascent of 30, a face with
            // an ascent of 20 starts 10 pixels below the top.
            s.y = line.top + ascent - (font != nullptr ? TTF_FontAscent(font) : 0);
            line.width = std::max(line.width, s.x + s.width);
        }
        out_.width = std::max(out_.width, line.width);
        out_.height += line.height;
        out_.lines.push_back(line);
        // The next line starts from this state; a leftover x_ would indent it, and a leftover
        // lineHasWord_ could break it too early.
        line_.clear();
        x_ = 0;
        lineHasWord_ = false;
    }

    const TextLayout::Params& params_;
    FontLibrary& fonts_;
    std::vector<Style> styles_;
    std::vector<Atom> atoms_;
    std::vector<Placed> line_;
    std::vector<int> segmentStyles_;  // the style of each segment of out_, by index
    int x_ = 0;
    bool lineHasWord_ = false;
    TextLayout out_;
};

}  // namespace

TextLayout TextLayout::Build(std::string_view richText, const Params& params, FontLibrary& fonts) {
    Builder builder(params, fonts);
    return builder.Run(richText);
}

// A count of zero or less gives an empty string, and one beyond the end gives the whole text.
std::string TextLayout::Prefix(std::string_view text, int count) {
    if (count <= 0)
        return {};
    return std::string(text.substr(0, BytesOf(text, count)));
}

}  // namespace cauldron::sdl
