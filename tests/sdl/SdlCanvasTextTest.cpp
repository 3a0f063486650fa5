/*
 * Judges text drawing by the pixels it leaves. The fixture paints one label on a white frame,
 * scans the canvas and boils the result down to a pixel count and a bounding box, and the tests
 * compare those boxes with the label's rect or with each other. Exact glyph shapes are not
 * compared, so the limits are loose enough for small differences in rasterising. The last two
 * tests skip the canvas and check line breaking and font lookup directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "platform/RichText.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/TextLayout.h"

namespace cauldron::sdl::test {
namespace {

// Must stay the same colour as the Color::White() that frames are cleared with, or InkOf would
// take the whole background for ink.
constexpr Rgb kWhite{255, 255, 255};

// Leaves the text colour at TextDraw's default, which InkOf can count only because it stands well
// away from white.
TextDraw MakeLabel(const std::string& text, Rect dest,
                   TextAlignment alignment = TextAlignment::TopLeft) {
    TextDraw d;
    d.text = text;
    d.dest = dest;
    d.fontSize = 24.0f;
    d.alignment = alignment;
    return d;
}

// The box around every pixel that differs from the background.
struct Ink {
    int count = 0;
    // The box starts inside out so that the first inked pixel sets all four edges. With no ink it
    // stays that way, so the edges mean something only when count is above zero.
    int left = INT_MAX;
    int top = INT_MAX;
    // Right and bottom are the last inked column and row, not one past them: ink filling a rect at
    // x 20, 160 wide, gives right = 179.
    int right = INT_MIN;
    int bottom = INT_MIN;
};

class TextTest : public CanvasFixture {
  protected:
    Ink InkOf(Rgb background = kWhite) {
        Ink ink;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The tolerance of 60 drops the faintest antialiased edge pixels, which would
                // otherwise widen the box.
                if (Near(At(x, y), background, 60))
                    continue;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }

    Ink Draw(const TextDraw& label) {
        // Each call paints a fresh white frame, so boxes from successive calls in one test don't
        // mix.
        Frame([&](auto& c) { c.Draw(label); }, Color::White());
        return InkOf();
    }
};

TEST_F(TextTest, TextInksInsideItsRectAndNowhereElse) {
    const Rect dest{20, 30, 160, 40};
    const Ink ink = Draw(MakeLabel("Hello", dest));
    EXPECT_GT(ink.count, 100);
    EXPECT_GE(ink.left, 20);
    EXPECT_GE(ink.top, 30);
    EXPECT_LT(ink.right, 180);
    EXPECT_LT(ink.bottom, 70);
}

TEST_F(TextTest, VisibleCharactersCutTheTextWithoutMovingIt) {
    const Rect dest{10, 10, 180, 180};
    TextDraw label = MakeLabel("Brewing", dest, TextAlignment::Center);
    const Ink all = Draw(label);
    label.visibleCharacters = 0;
    EXPECT_EQ(Draw(label).count, 0);
    label.visibleCharacters = 3;
    const Ink three = Draw(label);
    EXPECT_GT(three.count, 50);
    EXPECT_LT(three.count, all.count);
    // Centred text being typed stays where the whole text goes.
    EXPECT_EQ(three.left, all.left);
    EXPECT_LT(three.right, all.right - 20);
    // More than the seven letters there are: the surplus is harmless and the whole word is drawn.
    label.visibleCharacters = 100;
    EXPECT_EQ(Draw(label).count, all.count);
}

TEST_F(TextTest, AlignmentPlacesTheInk) {
    const Rect dest{10, 10, 180, 180};
    enum Where { Start, Middle, End };
    struct Case {
        TextAlignment alignment;
        Where across;
        Where down;
    };
    for (const Case& k :
         {Case{TextAlignment::TopLeft, Start, Start}, Case{TextAlignment::TopRight, End, Start},
          Case{TextAlignment::Right, End, Middle}, Case{TextAlignment::BottomLeft, Start, End},
          Case{TextAlignment::Bottom, Middle, End}, Case{TextAlignment::BottomRight, End, End}}) {
        SCOPED_TRACE(static_cast<int>(k.alignment));
        const Ink ink = Draw(MakeLabel("Coin", dest, k.alignment));
        ASSERT_GT(ink.count, 0);
        // Middles are compared with the rect's own centre, 10 + 180 / 2 = 100 on both axes.
        const double x = (ink.left + ink.right) / 2.0;
        const double y = (ink.top + ink.bottom) / 2.0;
        if (k.across == Start) {
            // The rect spans 10 to 190; a few pixels are allowed at either side because a glyph's
            // ink need not touch the edge of its advance.
            EXPECT_LE(ink.left, 14);
        } else if (k.across == End) {
            EXPECT_GE(ink.right, 185);
        } else {
            EXPECT_NEAR(x, 100.0, 3.0);
        }
        if (k.down == Start) {
            EXPECT_LT(y, 40.0);
        } else if (k.down == End) {
            EXPECT_GT(y, 160.0);
        } else {
            // Looser than the 3 pixels allowed across, since "Coin" has no descenders and its ink
            // sits off the middle of its line.
            EXPECT_NEAR(y, 100.0, 6.0);
        }
    }
    const Ink centred = Draw(MakeLabel("Coin", dest, TextAlignment::Center));
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 100.0, 3.0);
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 100.0, 6.0);
}

TEST_F(TextTest, WrapBreaksBetweenWordsAndNewlinesAlwaysBreak) {
    const Rect narrow{10, 10, 90, 180};
    TextDraw label = MakeLabel("one two three four", narrow);
    const Ink wrapped = Draw(label);
    EXPECT_LT(wrapped.right, 100);
    EXPECT_GT(wrapped.bottom - wrapped.top, 3 * 24);
    label.wrap = false;
    const Ink single = Draw(label);
    // Drawn as small as a text may shrink (half its size), it still runs past its rect.
    EXPECT_GT(single.right, 100);
    EXPECT_LT(single.right, 150);
    EXPECT_LT(single.bottom - single.top, 30);
    label.text = "one\ntwo";
    // Measured from the top of the earlier single line; more than 40 pixels down means a second
    // line, though wrap is still off.
    EXPECT_GT(Draw(label).bottom - single.top, 40);
}

TEST_F(TextTest, ATextTooLargeForItsBoxIsDrawnSmallerUntilItFits) {
    // Two words in a box one line high: wrapped at their size they would take two lines.
    const Rect box{10, 10, 180, 60};
    TextDraw label = MakeLabel("Larger words", box);
    label.fontSize = 40.0f;
    const Ink fitted = Draw(label);
    EXPECT_GE(fitted.top, 10);
    // The box ends at 70 down and 190 across; the limits let ink spill only slightly past that.
    EXPECT_LE(fitted.bottom, 10 + 60 + 1);
    EXPECT_LE(fitted.right, 10 + 180 + 1);
    // A text that fits keeps its size.
    label.text = "Lar";
    const Ink kept = Draw(label);
    label.dest = Rect{10, 10, 180, 180};
    const Ink roomy = Draw(label);
    // Compares extents in a 60 and a 180 pixel high box: equal ones show that spare room doesn't
    // enlarge a text either.
    EXPECT_EQ(kept.right - kept.left, roomy.right - roomy.left);
    EXPECT_EQ(kept.bottom - kept.top, roomy.bottom - roomy.top);
}

TEST_F(TextTest, RichColourRunsAndOutline) {
    const Rect dest{10, 10, 180, 80};
    TextDraw label = MakeLabel("<b>Gold</b> <color=#ff0000>Red</color>", dest);
    label.fontSize = 36.0f;
    Frame([&](auto& c) { c.Draw(label); }, Color::White());
    EXPECT_GT(CountChanged({10, 10, 180, 80}, kWhite), 200);
    int red = 0;
    for (int y = 10; y < 90; ++y) {
        for (int x = 10; x < 190; ++x)
            red += Near(At(x, y), Rgb{255, 0, 0}, 30) ? 1 : 0;
    }
    EXPECT_GT(red, 50);

    // White letters outlined in black read on a white background.
    TextDraw outlined = MakeLabel("Gold", dest);
    outlined.fontSize = 36.0f;
    outlined.color = Color::White();
    // White on white leaves no ink, so whatever is counted next comes from the outline alone.
    EXPECT_EQ(Draw(outlined).count, 0);
    outlined.outline = Color::Black();
    EXPECT_GT(Draw(outlined).count, 100);
}

TEST(TextLayout, WrappedLinesFitAndKeepEveryCharacter) {
    FontLibrary fonts;
    ASSERT_NE(fonts.Get(false, 20), nullptr);
    TextLayout::Params params;
    params.pixels = 20.0f;
    params.wrapWidth = 120;
    const std::string text =
        "A <b>bold</b> potion of <color=#3aa39a>teal</color> colour\nand an "
        "unbreakablewordlongerthanaline.";
    const TextLayout layout = TextLayout::Build(text, params, fonts);
    EXPECT_GE(layout.lines.size(), 5u);
    // This holds for the 31-character last word too, which has no space to break at.
    for (const auto& line : layout.lines)
        EXPECT_LE(line.width, 120);

    // Every visible character is in exactly one segment, at its index in the stripped text,
    // save the spaces dropped where a line wraps.
    const std::string plain = RichText::Strip(text);
    std::vector<bool> covered(plain.size(), false);
    int count = 0;
    for (const auto& s : layout.segments) {
        for (int i = 0; i < s.chars; ++i) {
            const auto at = static_cast<std::size_t>(s.firstChar + i);
            // Must come before the indexing below. A negative index is caught as well, since the
            // cast turns it into a huge unsigned value.
            ASSERT_LT(at, plain.size());
            EXPECT_EQ(plain[at], s.text[static_cast<std::size_t>(i)]);
            covered[at] = true;
        }
        count += s.chars;
    }
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (!covered[i]) {
            EXPECT_TRUE(plain[i] == ' ' || plain[i] == '\n') << i;
        }
    }
    // The visible length counts spaces and newlines too, including those no segment draws, so it
    // matches indices into the stripped text.
    EXPECT_EQ(RichText::VisibleLength(text), static_cast<int>(plain.size()));
}

TEST(FontLibrary, FindsDejaVuThroughFontconfig) {
    const FontLibrary::Files files = FontLibrary::Lookup(FontLibrary::kFamily);
    EXPECT_NE(files.regular.find("DejaVuSans"), std::string::npos) << files.regular;
    EXPECT_NE(files.bold.find("Bold"), std::string::npos) << files.bold;
    // A family the machine lacks is refused rather than silently replaced.
    EXPECT_TRUE(FontLibrary::Lookup("No Such Family Anywhere").regular.empty());
}

}  // namespace
}  // namespace cauldron::sdl::test
