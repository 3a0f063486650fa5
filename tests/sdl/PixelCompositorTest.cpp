// The software compositor against the blend formulas it stands in for, on bitmaps small enough
// to reason about: odd widths reach both the four-at-a-time path and the pixel-by-pixel tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/PixelCompositor.h"

namespace cauldron::sdl::test {
namespace {

std::uint32_t Argb(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

int Channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xffu);
}

struct Bitmap {
    int w;
    int h;
    std::vector<std::uint32_t> pixels;

    Bitmap(int width, int height, std::uint32_t fill)
        : w(width), h(height), pixels(static_cast<std::size_t>(width * height), fill) {}
    PixelBuffer View() { return PixelBuffer{pixels.data(), w, h, w * 4}; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

PixelCompositor::Blit Whole(const Bitmap& source, float x, float y) {
    PixelCompositor::Blit blit;
    blit.source = PixelRect{0, 0, source.w, source.h};
    blit.x = x;
    blit.y = y;
    blit.w = static_cast<float>(source.w);
    blit.h = static_cast<float>(source.h);
    return blit;
}

// What SDL's blend and add modes give for one pixel, in floats.
std::uint32_t Expected(std::uint32_t under, std::uint32_t over, const PixelCompositor::Blit& b) {
    const double sa = Channel(over, 24) / 255.0 * b.a / 255.0;
    const int tint[3] = {b.r, b.g, b.b};
    int out[4];
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const double s = Channel(over, shift) * tint[c] / 255.0;
        const double d = Channel(under, shift);
        const double v = b.additive ? d + s * sa : s * sa + d * (1.0 - sa);
        out[c] = static_cast<int>(std::lround(std::min(255.0, v)));
    }
    const double da = Channel(under, 24);
    out[3] = b.additive ? static_cast<int>(da)
                        : static_cast<int>(std::lround(sa * 255.0 + da * (1.0 - sa)));
    return Argb(out[3], out[0], out[1], out[2]);
}

TEST(PixelCompositor, BlendsAndAddsAsTheFormulasSay) {
    // Every alpha from clear to solid, over a target that is itself partly transparent.
    Bitmap source(13, 1, 0);
    for (int x = 0; x < source.w; ++x)
        source.At(x, 0) = Argb(std::min(255, x * 21), 200, 120 + x, 40);
    source.At(0, 0) = Argb(0, 255, 255, 255);  // clear, whatever its colour
    source.At(12, 0) = Argb(255, 10, 20, 30);  // solid
    const std::uint32_t under = Argb(200, 30, 200, 90);
    struct Case {
        const char* name;
        std::uint8_t r, g, b, a;
        bool additive;
    };
    for (const Case& k :
         {Case{"plain", 255, 255, 255, 255, false}, Case{"tinted", 255, 128, 0, 255, false},
          Case{"faded", 255, 255, 255, 90, false}, Case{"added", 255, 255, 255, 255, true},
          Case{"added, tinted and faded", 255, 158, 64, 89, true}}) {
        SCOPED_TRACE(k.name);
        Bitmap target(source.w, 1, under);
        PixelCompositor::Blit blit = Whole(source, 0, 0);
        blit.r = k.r;
        blit.g = k.g;
        blit.b = k.b;
        blit.a = k.a;
        blit.additive = k.additive;
        PixelCompositor::Draw(target.View(), {}, source.View(), blit);
        for (int x = 0; x < source.w; ++x) {
            const std::uint32_t want = Expected(under, source.At(x, 0), blit);
            for (int shift : {0, 8, 16, 24}) {
                EXPECT_NEAR(Channel(target.At(x, 0), shift), Channel(want, shift), 2)
                    << "pixel " << x << ", bits " << shift;
            }
        }
    }
}

// A picture baked with its tint draws what the same picture tinted while drawing does. (Where
// alpha jumps from pixel to pixel, filtering the baked copy differs, for the better: a clear
// pixel's colour no longer bleeds in. Pictures are smooth, as this one.)
TEST(PixelCompositor, ABakedTintDrawsAsTintingWhileDrawing) {
    Bitmap source(21, 17, 0);
    for (int y = 0; y < source.h; ++y) {
        for (int x = 0; x < source.w; ++x)
            source.At(x, y) = Argb(x * 12 + y * 3, 250 - x * 7, y * 13, 128);
    }
    struct Case {
        const char* name;
        float w, h, degrees;
        bool additive;
    };
    for (const Case& k : {Case{"one to one", 21, 17, 0, false}, Case{"added", 21, 17, 0, true},
                          Case{"grown", 33, 30, 0, false}, Case{"turned", 21, 17, 40, false},
                          Case{"turned and added", 25, 20, -65, true}}) {
        SCOPED_TRACE(k.name);
        PixelCompositor::Blit blit = Whole(source, 5, 4);
        blit.w = k.w;
        blit.h = k.h;
        blit.degrees = k.degrees;
        blit.pivotX = 5 + k.w / 2;
        blit.pivotY = 4 + k.h / 2;
        blit.additive = k.additive;
        blit.r = 255;
        blit.g = 158;
        blit.b = 64;
        blit.a = 170;
        Bitmap tinted(48, 48, 0xff305070u);
        PixelCompositor::Draw(tinted.View(), {}, source.View(), blit);
        Bitmap bakedSource(source.w, source.h, 0);
        PixelCompositor::Premultiply(source.View(), bakedSource.View(), blit.r, blit.g, blit.b,
                                     blit.a);
        Bitmap baked(48, 48, 0xff305070u);
        blit.premultiplied = true;
        PixelCompositor::Draw(baked.View(), {}, bakedSource.View(), blit);
        int differing = 0;
        for (std::size_t i = 0; i < baked.pixels.size(); ++i) {
            for (int shift : {0, 8, 16, 24}) {
                differing += std::abs(Channel(baked.pixels[i], shift) -
                                      Channel(tinted.pixels[i], shift)) > 2;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(PixelCompositor, AddedLightSaturatesAndNeverDarkens) {
    Bitmap source(5, 1, Argb(255, 200, 200, 200));
    Bitmap target(5, 1, Argb(255, 100, 250, 0));
    PixelCompositor::Draw(target.View(), {}, source.View(), [&] {
        auto b = Whole(source, 0, 0);
        b.additive = true;
        return b;
    }());
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(target.At(x, 0), Argb(255, 255, 255, 200));
}

// Red, green / blue, white: where each quadrant lands tells how the picture was placed.
Bitmap Quadrants(int side) {
    Bitmap q(side, side, 0);
    const int half = side / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool right = x >= half;
            const bool bottom = y >= half;
            q.At(x, y) =
                !bottom ? (right ? 0xff00ff00u : 0xffff0000u) : (right ? 0xffffffffu : 0xff0000ffu);
        }
    }
    return q;
}

TEST(PixelCompositor, PlacesMirrorsTurnsAndScales) {
    const Bitmap quads = Quadrants(8);
    const std::uint32_t red = 0xffff0000u, green = 0xff00ff00u, blue = 0xff0000ffu,
                        white = 0xffffffffu;
    struct Case {
        const char* name;
        float size;  // drawn side, output pixels
        bool flip;
        float degrees;
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    for (const Case& k : {Case{"one to one", 8, false, 0, red, green, blue, white},
                          Case{"mirrored", 8, true, 0, green, red, white, blue},
                          Case{"quarter turn clockwise", 8, false, 90, blue, red, white, green},
                          Case{"half turn", 8, false, 180, white, blue, green, red},
                          Case{"mirrored, then turned", 8, true, 90, white, green, blue, red},
                          Case{"grown", 20, false, 0, red, green, blue, white},
                          Case{"shrunk and mirrored", 6, true, 0, green, red, white, blue},
                          Case{"grown and turned back", 20, false, -90, green, white, red, blue}}) {
        SCOPED_TRACE(k.name);
        Bitmap source = quads;
        Bitmap target(40, 40, 0xff000000u);
        PixelCompositor::Blit blit = Whole(source, 10, 10);
        blit.w = blit.h = k.size;
        blit.flipX = k.flip;
        blit.degrees = k.degrees;
        blit.pivotX = blit.pivotY = 10 + k.size / 2;
        PixelCompositor::Draw(target.View(), {}, source.View(), blit);
        const int near = 10 + 1;
        const int far = 10 + static_cast<int>(k.size) - 2;
        EXPECT_EQ(target.At(near, near), k.topLeft);
        EXPECT_EQ(target.At(far, near), k.topRight);
        EXPECT_EQ(target.At(near, far), k.bottomLeft);
        EXPECT_EQ(target.At(far, far), k.bottomRight);
        // Nothing outside the (turned) square.
        EXPECT_EQ(target.At(9, 9), 0xff000000u);
        EXPECT_EQ(target.At(10 + static_cast<int>(k.size), 10 + static_cast<int>(k.size)),
                  0xff000000u);
    }
}

TEST(PixelCompositor, TurnedSquareCoversItsArea) {
    // A solid square turned by 45 degrees: its area stays, filtering only softens the rim.
    Bitmap source(20, 20, 0xffffffffu);
    Bitmap target(60, 60, 0xff000000u);
    PixelCompositor::Blit blit = Whole(source, 20, 20);
    blit.degrees = 45.0f;
    blit.pivotX = blit.pivotY = 30.0f;
    PixelCompositor::Draw(target.View(), {}, source.View(), blit);
    double lit = 0.0;
    for (std::uint32_t p : target.pixels)
        lit += Channel(p, 16) / 255.0;
    EXPECT_NEAR(lit, 400.0, 20.0);
    EXPECT_EQ(target.At(30, 30), 0xffffffffu);
    EXPECT_EQ(target.At(30, 30 - 13), 0xffffffffu);  // the corner reaches up 14 pixels
    EXPECT_EQ(target.At(21, 21), 0xff000000u);       // the unturned corner is empty
}

TEST(PixelCompositor, StaysInsideTheClipTheTargetAndThePicturesPart) {
    Bitmap source(10, 10, 0xffffffffu);
    for (int y = 0; y < 10; ++y)
        source.At(9, y) = 0xffff0000u;  // a red column the part leaves out
    Bitmap target(16, 16, 0xff000000u);
    PixelCompositor::Blit blit = Whole(source, -4, 10);  // hangs off the left and bottom edges
    blit.source = PixelRect{0, 0, 9, 10};
    blit.w = 18;  // stretched: the filter must not reach the red column
    for (float degrees : {0.0f, 30.0f}) {
        SCOPED_TRACE(degrees);
        std::fill(target.pixels.begin(), target.pixels.end(), 0xff000000u);
        blit.degrees = degrees;
        blit.pivotX = 5.0f;
        blit.pivotY = 15.0f;
        PixelCompositor::Draw(target.View(), PixelRect{0, 12, 16, 4}, source.View(), blit);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t p = target.At(x, y);
                if (y < 12) {
                    EXPECT_EQ(p, 0xff000000u) << x << "," << y;
                }
                EXPECT_EQ(Channel(p, 16), Channel(p, 8)) << "red reached " << x << "," << y;
            }
        }
    }
    // A part outside the picture draws nothing rather than reading past it.
    std::fill(target.pixels.begin(), target.pixels.end(), 0xff000000u);
    blit.degrees = 0.0f;
    blit.source = PixelRect{5, 5, 10, 10};
    PixelCompositor::Draw(target.View(), {}, source.View(), blit);
    EXPECT_TRUE(std::all_of(target.pixels.begin(), target.pixels.end(),
                            [](std::uint32_t p) { return p == 0xff000000u; }));
}

TEST(PixelCompositor, TrimmingClearEdgesChangesNoPixel) {
    // A lopsided blob inside clear margins of different widths.
    Bitmap source(30, 24, 0);
    for (int y = 5; y < 20; ++y) {
        for (int x = 3; x < 22; ++x)
            source.At(x, y) = Argb(120 + x * 5, 250 - y * 9, x * 11, 90);
    }
    const PixelRect content{3, 5, 19, 15};
    struct Case {
        const char* name;
        PixelRect part;
        float w, h, degrees;
        bool flip;
    };
    for (const Case& k :
         {Case{"one to one", {0, 0, 30, 24}, 30, 24, 0, false},
          Case{"mirrored", {0, 0, 30, 24}, 30, 24, 0, true},
          Case{"grown", {0, 0, 30, 24}, 47, 38, 0, false},
          Case{"shrunk, mirrored", {0, 0, 30, 24}, 21, 17, 0, true},
          Case{"turned and grown", {0, 0, 30, 24}, 40, 31, 33, false},
          Case{"turned, mirrored", {0, 0, 30, 24}, 30, 24, -71, true},
          Case{"a part reaching into the content", {10, 0, 20, 24}, 26, 24, 0, false},
          Case{"a clear part", {24, 0, 6, 24}, 12, 24, 0, false}}) {
        SCOPED_TRACE(k.name);
        PixelCompositor::Blit blit;
        blit.source = k.part;
        blit.x = 7;
        blit.y = 6;
        blit.w = k.w;
        blit.h = k.h;
        blit.degrees = k.degrees;
        blit.pivotX = 7 + k.w / 2;
        blit.pivotY = 6 + k.h / 2;
        blit.flipX = k.flip;
        blit.r = 200;
        Bitmap whole(64, 64, 0xff203040u);
        Bitmap trimmed = whole;
        PixelCompositor::Draw(whole.View(), {}, source.View(), blit);
        PixelCompositor::Draw(trimmed.View(), {}, source.View(),
                              PixelCompositor::Trimmed(blit, content));
        int differing = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
            for (int shift : {0, 8, 16, 24}) {
                differing += std::abs(Channel(whole.pixels[i], shift) -
                                      Channel(trimmed.pixels[i], shift)) > 1;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// A picture with soft and clear parts, clear pixels that still carry a colour among them, for
// the exact comparisons below.
Bitmap Speckled(int w, int h) {
    Bitmap source(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = (x * 37 + y * 23) % 5 == 0 ? 0 : (x * 53 + y * 29) % 256;
            source.At(x, y) = Argb(a, (x * 71) % 256, (y * 43) % 256, (x * y * 13) % 256);
        }
    }
    return source;
}

// Row by row across all strips gives what each strip drawn on its own gives, pixel for pixel,
// in every blend, clipped, with strips at whole and fractional heights, stretched up or down,
// and one that is not one to one across (drawn on its own then).
TEST(PixelCompositor, StripsDrawnTogetherMatchStripsDrawnOneByOne) {
    Bitmap straight = Speckled(23, 17);
    Bitmap premultiplied(23, 17, 0);
    PixelCompositor::Premultiply(straight.View(), premultiplied.View(), 255, 255, 255, 255);
    struct Case {
        const char* name;
        bool premultiplied;
        bool additive;
        std::uint8_t alpha;
        PixelRect clip;
    };
    for (const Case& k :
         {Case{"tinted", false, false, 180, {}}, Case{"premultiplied", true, false, 255, {}},
          Case{"added", false, true, 200, {}}, Case{"added, premultiplied", true, true, 255, {}},
          Case{"clipped", false, false, 255, {9, 6, 13, 11}}}) {
        SCOPED_TRACE(k.name);
        std::vector<PixelCompositor::Blit> strips;
        for (int x = 0; x < 23; x += 2) {
            PixelCompositor::Blit blit;
            blit.source = PixelRect{x, 0, std::min(2, 23 - x), 17};
            blit.x = static_cast<float>(3 + x);
            blit.y = 4.0f + std::sin(static_cast<float>(x)) * 2.6f;
            if (x == 8)
                blit.y = 5.0f;  // a whole pixel: copied row for row
            blit.w = static_cast<float>(blit.source.w);
            blit.h = x == 12 ? 21.0f : 17.0f;  // one stretched down
            if (x == 16)
                blit.w = 3.0f;  // scaled across: not one to one
            blit.r = 230;
            blit.g = 140;
            blit.b = 90;
            blit.a = k.alpha;
            blit.premultiplied = k.premultiplied;
            blit.additive = k.additive;
            strips.push_back(blit);
        }
        Bitmap together(40, 30, 0x80406080u);
        Bitmap apart = together;
        Bitmap& source = k.premultiplied ? premultiplied : straight;
        PixelCompositor::DrawStrips(together.View(), k.clip, source.View(), strips);
        for (const PixelCompositor::Blit& blit : strips)
            PixelCompositor::Draw(apart.View(), k.clip, source.View(), blit);
        EXPECT_EQ(together.pixels, apart.pixels);
    }
}

// Pictures squeezed to a sliver or blown up far past the bitmap step through them in huge or
// tiny strides; none may read outside the picture (the sanitizers watch) or draw off the clip.
TEST(PixelCompositor, ExtremeScalesStayInsideTheirMemoryAndClip) {
    Bitmap source(300, 3, 0xffffffffu);
    struct Case {
        float x, y, w, h, degrees;
    };
    for (const Case& k : {Case{10, 10, 0.3f, 500, 0}, Case{10, 10, 0.3f, 500, 17},
                          Case{-4000, 5, 9000, 0.7f, 0}, Case{-4000, 5, 9000, 0.7f, -89},
                          Case{-20000, -20000, 40000, 40000, 45}, Case{3, 3, 1, 1, 200}}) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " at " +
                     std::to_string(k.degrees));
        Bitmap target(32, 32, 0xff000000u);
        PixelCompositor::Blit blit = Whole(source, k.x, k.y);
        blit.w = k.w;
        blit.h = k.h;
        blit.degrees = k.degrees;
        blit.pivotX = k.x + k.w / 2;
        blit.pivotY = k.y + k.h / 2;
        PixelCompositor::Draw(target.View(), PixelRect{8, 8, 16, 16}, source.View(), blit);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (x < 8 || y < 8 || x >= 24 || y >= 24) {
                    EXPECT_EQ(target.At(x, y), 0xff000000u) << x << "," << y;
                }
            }
        }
    }
}

TEST(PixelCompositor, OpaqueAndClearMarginsLookAtAlphaOnly) {
    Bitmap solid(7, 3, 0xff123456u);
    EXPECT_TRUE(PixelCompositor::Opaque(solid.View()));
    solid.At(6, 2) = 0xfe123456u;
    EXPECT_FALSE(PixelCompositor::Opaque(solid.View()));

    Bitmap framed(8, 6, 0x00ffffffu);  // clear, whatever its colour
    framed.At(2, 1) = 0x01000000u;
    framed.At(4, 3) = 0xff000000u;
    const auto m = PixelCompositor::ClearMargins(framed.View());
    EXPECT_EQ(m.left, 2);
    EXPECT_EQ(m.top, 1);
    EXPECT_EQ(m.right, 3);
    EXPECT_EQ(m.bottom, 2);
    const auto none = PixelCompositor::ClearMargins(solid.View());
    EXPECT_EQ(none.left + none.top + none.right + none.bottom, 0);
}

TEST(PixelCompositor, OnlyPicturesThatLookTheSameTurnedAreRound) {
    // A soft dot like the sparks and the glow: white, fading out from the middle.
    auto dot = [](int side) {
        Bitmap b(side, side, 0);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double r =
                    std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / (side / 2.0);
                b.At(x, y) = Argb(static_cast<int>(std::lround(255.0 * std::max(0.0, 1.0 - r))),
                                  255, 255, 255);
            }
        }
        return b;
    };
    Bitmap soft = dot(48);
    EXPECT_TRUE(PixelCompositor::Round(soft.View()));
    EXPECT_TRUE(PixelCompositor::Round(dot(9).View()));

    Bitmap highlight = dot(48);  // a glint off the middle moves when the dot turns
    for (int y = 8; y < 12; ++y) {
        for (int x = 14; x < 18; ++x)
            highlight.At(x, y) = Argb(255, 40, 40, 200);
    }
    EXPECT_FALSE(PixelCompositor::Round(highlight.View()));
    Bitmap quads = Quadrants(16);
    EXPECT_FALSE(PixelCompositor::Round(quads.View()));
    Bitmap wide(20, 10, 0xffffffffu);
    EXPECT_FALSE(PixelCompositor::Round(wide.View()));
    // A solid square is the same turned by a quarter, but not by any angle.
    Bitmap square(16, 16, 0xffffffffu);
    EXPECT_FALSE(PixelCompositor::Round(square.View()));
}

}  // namespace
}  // namespace cauldron::sdl::test
