#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "platform/sdl/PicturePainter.h"
#include "platform/sdl/PixelImage.h"
#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl::test {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

// Red top left, green top right, blue bottom left, white bottom right: any flip or turn shows.
const char* kQuadrants =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
    "<rect x=\"0\" y=\"0\" width=\"32\" height=\"32\" fill=\"#ff0000\"/>"
    "<rect x=\"32\" y=\"0\" width=\"32\" height=\"32\" fill=\"#00ff00\"/>"
    "<rect x=\"0\" y=\"32\" width=\"32\" height=\"32\" fill=\"#0000ff\"/>"
    "<rect x=\"32\" y=\"32\" width=\"32\" height=\"32\" fill=\"#ffffff\"/></svg>";

// A panel: blue border 48 of 256 wide, yellow middle, and a red mark in the top-left corner
// that tells whether the corner was scaled.
const char* kPanel =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
    "256\">"
    "<rect width=\"256\" height=\"256\" fill=\"#0000ff\"/>"
    "<rect x=\"48\" y=\"48\" width=\"160\" height=\"160\" fill=\"#ffff00\"/>"
    "<rect x=\"8\" y=\"8\" width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>";

PictureDraw Pic(const std::string& key, Rect dest) {
    PictureDraw d;
    d.picture = Picture{key};
    d.dest = dest;
    return d;
}

using PictureTest = CanvasFixture;

TEST_F(PictureTest, TintColoursTheCentreAndAlphaBlendsWithWhatIsUnder) {
    assets.SolidSprite("white.svg", "#ffffff");
    Frame([](auto& c) {
        PictureDraw red = Pic("white.svg", {0, 0, 64, 64});
        red.tint = {1.0f, 0.0f, 0.0f, 1.0f};
        c.Draw(red);
        PictureDraw faint = Pic("white.svg", {100, 100, 64, 64});
        faint.tint = {0.0f, 1.0f, 0.0f, 0.5f};
        c.Draw(faint);
    });
    EXPECT_TRUE(LooksLike(At(32, 32), kRed));
    EXPECT_TRUE(LooksLike(At(132, 132), Rgb{0, 128, 0}, 8));
    EXPECT_TRUE(LooksLike(At(80, 80), kBlack));
}

// A tint kept for a while is baked into a copy of the picture; the copy must never outlive its
// tint, whether the tint changes, fades or comes back. A tint that keeps changing (a fade) is
// drawn tinted and never copied: copies of it would fill the cache, each drawn once.
TEST_F(PictureTest, ABakedTintFollowsEveryChangeOfColour) {
    assets.SolidSprite("white.svg", "#ffffff");
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color green{0.0f, 1.0f, 0.0f, 1.0f};
    const Color faded{1.0f, 0.0f, 0.0f, 0.5f};
    const int hold = static_cast<int>(PicturePainter::kBakeFrames) + 2;
    std::vector<Color> tints;
    for (const Color& c : {red, green, faded, red})
        tints.insert(tints.end(), static_cast<std::size_t>(hold), c);
    for (int i = 0; i < 20; ++i)  // a fade out, a new alpha every frame
        tints.push_back(Color{1.0f, 0.0f, 0.0f, 1.0f - 0.04f * static_cast<float>(i)});
    std::size_t bakesBeforeFade = 0;
    for (std::size_t i = 0; i < tints.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        if (i == 4u * static_cast<std::size_t>(hold))
            bakesBeforeFade = Canvas().Inner().GetStats().pictures.tintBakes;
        Frame(
            [&](auto& c) {
                PictureDraw plain = Pic("white.svg", {0, 0, 64, 64});
                plain.tint = tints[i];
                c.Draw(plain);
                PictureDraw light = Pic("white.svg", {100, 100, 64, 64});
                light.tint = Color{0.25f, 0.5f, 0.0f, 0.5f};
                light.blend = BlendMode::Additive;
                c.Draw(light);
            },
            Color{0.0f, 0.0f, 0.5f, 1.0f});
        const Color& t = tints[i];
        const Rgb want{static_cast<int>(std::lround(255 * t.r * t.a)),
                       static_cast<int>(std::lround(255 * t.g * t.a)),
                       static_cast<int>(std::lround(255 * (0.5f * (1.0f - t.a))))};
        ASSERT_TRUE(LooksLike(At(32, 32), want, 2));
        ASSERT_TRUE(LooksLike(At(132, 132), Rgb{32, 64, 128}, 2));
    }
    // One copy for each held tint (red comes back to its own) and one for the steady light.
    EXPECT_EQ(bakesBeforeFade, 4u);
    EXPECT_EQ(Canvas().Inner().GetStats().pictures.tintBakes, bakesBeforeFade);
}

TEST_F(PictureTest, ColourSwapInTheKeyChangesTheDrawnColour) {
    // The file writes its marker in capitals; swaps match any letter case.
    assets.SolidSprite("flask.svg", "#FF00FF");
    Frame([](auto& c) {
        c.Draw(Pic("flask.svg", {0, 0, 64, 64}));
        c.Draw(Pic("flask.svg?ff00ff=3aa39a", {100, 0, 64, 64}));
        c.Draw(Pic("flask.svg?ff00ff=00f", {0, 100, 64, 64}));
    });
    EXPECT_TRUE(LooksLike(At(32, 32), Rgb{255, 0, 255}));
    EXPECT_TRUE(LooksLike(At(132, 32), Rgb{0x3a, 0xa3, 0x9a}));
    EXPECT_TRUE(LooksLike(At(32, 132), kBlue));
}

TEST_F(PictureTest, FillAmountShowsOnlyTheFilledShare) {
    assets.SolidSprite("white.svg", "#ffffff");
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        std::vector<std::pair<int, int>> lit;
        std::vector<std::pair<int, int>> dark;
    };
    const std::vector<Case> cases = {
        {"horizontal half",
         FillMethod::Horizontal,
         0.5f,
         {{25, 50}, {48, 90}},
         {{75, 50}, {52, 10}}},
        {"vertical half (from the bottom)", FillMethod::Vertical, 0.5f, {{50, 75}}, {{50, 25}}},
        {"radial quarter (clockwise from the top)",
         FillMethod::Radial,
         0.25f,
         {{75, 25}, {60, 10}},
         {{25, 25}, {25, 75}, {75, 75}}},
        {"radial three quarters",
         FillMethod::Radial,
         0.75f,
         {{75, 25}, {75, 75}, {25, 75}},
         {{25, 25}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Frame([&](auto& c) {
            PictureDraw d = Pic("white.svg", {0, 0, 100, 100});
            d.fillMethod = k.method;
            d.fillAmount = k.amount;
            c.Draw(d);
        });
        for (auto [x, y] : k.lit)
            EXPECT_TRUE(LooksLike(At(x, y), kWhite)) << x << "," << y;
        for (auto [x, y] : k.dark)
            EXPECT_TRUE(LooksLike(At(x, y), kBlack)) << x << "," << y;
    }
}

TEST_F(PictureTest, FlipAndRotationMoveTheQuadrants) {
    assets.Sprite("quad.svg", kQuadrants);
    struct Case {
        const char* name;
        bool flip;
        float degrees;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const std::vector<Case> cases = {
        {"plain", false, 0.0f, kRed, kGreen, kBlue, kWhite},
        {"flipped", true, 0.0f, kGreen, kRed, kWhite, kBlue},
        {"quarter turn clockwise", false, 90.0f, kBlue, kRed, kWhite, kGreen},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Frame([&](auto& c) {
            PictureDraw d = Pic("quad.svg", {50, 50, 100, 100});
            d.flipX = k.flip;
            d.rotationDegrees = k.degrees;
            c.Draw(d);
        });
        EXPECT_TRUE(LooksLike(At(75, 75), k.topLeft));
        EXPECT_TRUE(LooksLike(At(125, 75), k.topRight));
        EXPECT_TRUE(LooksLike(At(75, 125), k.bottomLeft));
        EXPECT_TRUE(LooksLike(At(125, 125), k.bottomRight));
    }
}

TEST_F(PictureTest, AdditiveBlendAddsLight) {
    assets.SolidSprite("white.svg", "#ffffff");
    Frame(
        [](auto& c) {
            PictureDraw d = Pic("white.svg", {0, 0, 64, 64});
            d.tint = {0.25f, 0.25f, 0.25f, 1.0f};
            d.blend = BlendMode::Additive;
            c.Draw(d);
        },
        Color{0.5f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(LooksLike(At(32, 32), Rgb{128 + 64, 64, 64}, 8));
}

TEST_F(PictureTest, NineSliceKeepsCornersAtAnySize) {
    assets.Sprite("panel.svg", kPanel);
    auto corner = [&](Rect dest) {
        Frame([&](auto& c) {
            PictureDraw d = Pic("panel.svg", dest);
            d.slice = 24.0f;
            d.sliceSource = 48.0f / 256.0f;
            c.Draw(d);
        });
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                pixels.push_back(
                    Canvas().PixelAt(static_cast<int>(dest.x) + x, static_cast<int>(dest.y) + y));
            }
        }
        return pixels;
    };
    const auto small = corner({10, 10, 80, 60});
    const auto large = corner({10, 10, 180, 170});
    EXPECT_EQ(small, large);
    // The last frame is the large one: its edges keep the border's thickness, its middle
    // stretches.
    EXPECT_TRUE(LooksLike(At(10 + 8, 100), kBlue));
    EXPECT_TRUE(LooksLike(At(10 + 30, 100), kYellow));
    EXPECT_TRUE(LooksLike(At(100, 10 + 170 - 8), kBlue));
    EXPECT_TRUE(LooksLike(At(100, 10 + 170 - 30), kYellow));
    // The red mark sits at 8..24 of 256, a 16th of the source side: 4..12 of the slice.
    EXPECT_TRUE(LooksLike(At(10 + 8, 10 + 8), kRed));
}

// A panel that keeps its size is laid out whole once and then copied; the copy must look
// exactly like its nine pieces drawn one by one, over a background that shows any difference in
// blending (soft, rounded corners), mirrored, tinted, clipped or partly off the bitmap.
TEST_F(PictureTest, ANineSliceLaidOutWholeMatchesItsPiecesPixelForPixel) {
    const char* rounded =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
        "viewBox=\"0 0 128 128\"><rect width=\"128\" height=\"128\" rx=\"40\" "
        "fill=\"#3060c0\" fill-opacity=\"0.8\"/><rect x=\"6\" y=\"4\" width=\"14\" "
        "height=\"20\" fill=\"#ff0000\"/><rect x=\"40\" y=\"40\" width=\"48\" "
        "height=\"48\" fill=\"#f0e080\"/></svg>";
    assets.Sprite("rounded.svg", rounded);
    assets.Sprite("quadrants.svg", kQuadrants);
    struct Case {
        const char* name;
        Rect dest;
        bool flip;
        Color tint;
        Rect clip;
    };
    const Case cases[] = {
        {"plain", {12, 20, 150, 90}, false, Color::White(), {}},
        {"mirrored", {12, 20, 150, 90}, true, Color::White(), {}},
        {"tinted", {30, 10, 101, 163}, false, Color{1.0f, 0.6f, 0.3f, 0.7f}, {}},
        {"clipped", {12, 20, 150, 90}, false, Color::White(), {40, 0, 70, 70}},
        {"off the edge", {-30, 150, 120, 80}, true, Color::White(), {}},
    };
    auto stats = [&] { return Canvas().Inner().GetStats().pictures; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> previous;
        const std::size_t laidOutBefore = stats().assembled;
        // Long enough for the tint to be baked and the layout of the baked copy to settle.
        for (std::int64_t frame = 0; frame < 2 * PicturePainter::kBakeFrames + 4; ++frame) {
            const std::size_t bakes = stats().tintBakes;
            Frame([&](auto& canvas) {
                canvas.Draw(Pic("quadrants.svg", {0, 0, kWidth, kHeight}));
                PictureDraw d = Pic("rounded.svg", c.dest);
                d.slice = 30.0f;
                d.sliceSource = 0.35f;
                d.flipX = c.flip;
                d.tint = c.tint;
                d.clip = c.clip;
                canvas.Draw(d);
            });
            SDL_Surface* bitmap = Canvas().Surface();
            const auto* first = static_cast<const std::uint32_t*>(bitmap->pixels);
            std::vector<std::uint32_t> pixels(first, first + bitmap->h * bitmap->pitch / 4);
            // Baking a tint may round a channel a step differently; laying out may not.
            if (!previous.empty() && stats().tintBakes == bakes) {
                EXPECT_TRUE(pixels == previous) << "frame " << frame;
            }
            previous = std::move(pixels);
        }
        // The clipped panel has the plain one's size and shares its copy.
        EXPECT_EQ(stats().assembled - laidOutBefore, std::string(c.name) == "clipped" ? 0u : 1u);
    }
}

// A panel too large to keep whole (a menu's window on a big screen) goes on being drawn in
// pieces, however long it keeps its size: its copy would hold megabytes for one panel.
TEST_F(PictureTest, ANineSliceLargerThanTheLaidOutLimitStaysInPieces) {
    assets.Sprite("quadrants.svg", kQuadrants);
    const std::size_t before = Canvas().Inner().GetStats().pictures.assembled;
    for (std::int64_t frame = 0; frame < PicturePainter::kBakeFrames + 4; ++frame) {
        Frame([&](auto& canvas) {
            PictureDraw d = Pic("quadrants.svg", {-200, -200, 600, 600});
            d.slice = 30.0f;
            d.sliceSource = 0.35f;
            canvas.Draw(d);
        });
    }
    EXPECT_EQ(Canvas().Inner().GetStats().pictures.assembled, before);
}

// Keeping the picture's aspect, its raster for a dest a pixel off that aspect is a pixel
// larger. Squeezing it in would resample every pixel of it; a clear pixel row is left out
// instead, and the rest is copied as it was rasterised.
TEST_F(PictureTest, ARasterAPixelOffTheDestIsCopiedNotResampled) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
        "viewBox=\"0 0 64 64\"><rect width=\"32\" height=\"62\" fill=\"#ff0000\"/>"
        "<circle cx=\"40\" cy=\"30\" r=\"17\" fill=\"#0000ff\"/></svg>";
    assets.Sprite("split.svg", svg);
    std::string error;
    const auto raster = PixelImage::RasterizeSvg(svg, 64, 64, error);
    ASSERT_TRUE(raster.has_value()) << error;
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "mirrored" : "plain");
        Frame([&](auto& c) {
            PictureDraw d = Pic("split.svg", {10, 10, 64, 63});
            d.flipX = flip;
            c.Draw(d);
        });
        int resampled = 0;
        for (int y = 0; y < 63; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The raster's pixel over the black background.
                const std::uint32_t p = raster->At(flip ? 63 - x : x, y);
                const int alpha = static_cast<int>(p >> 24);
                const std::uint32_t got = Canvas().PixelAt(10 + x, 10 + y);
                for (int shift : {0, 8, 16}) {
                    const int want = (static_cast<int>((p >> shift) & 0xffu) * alpha + 127) / 255;
                    const int have = static_cast<int>((got >> shift) & 0xffu);
                    resampled += std::abs(want - have) > 1 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(resampled, 0);
    }
}

TEST_F(PictureTest, ClipRectStopsDrawingOutside) {
    assets.SolidSprite("white.svg", "#ffffff");
    Frame([](auto& c) {
        PictureDraw d = Pic("white.svg", {0, 0, 100, 100});
        d.clip = {0, 0, 50, 100};
        c.Draw(d);
        RectDraw r{{100, 100, 100, 100}, Color::White(), {150, 150, 50, 50}};
        c.Draw(r);
    });
    EXPECT_TRUE(LooksLike(At(25, 50), kWhite));
    EXPECT_TRUE(LooksLike(At(75, 50), kBlack));
    EXPECT_TRUE(LooksLike(At(125, 125), kBlack));
    EXPECT_TRUE(LooksLike(At(175, 175), kWhite));
}

TEST_F(PictureTest, MissingOrBrokenPictureDrawsTheChecker) {
    assets.Sprite("broken.svg", "this is not a picture");
    for (const char* key : {"nowhere.svg", "broken.svg", "../escape.svg", "white.svg?zz=00ff00"}) {
        SCOPED_TRACE(key);
        if (std::string(key).starts_with("white"))
            assets.SolidSprite("white.svg", "#ffffff");
        Frame([&](auto& c) { c.Draw(Pic(key, {0, 0, 80, 80})); }, Color::White());
        int magenta = 0;
        int black = 0;
        for (int y = 0; y < 80; y += 4) {
            for (int x = 0; x < 80; x += 4) {
                const Rgb p = At(x, y);
                if (Near(p, Rgb{255, 0, 255}))
                    ++magenta;
                if (Near(p, kBlack))
                    ++black;
            }
        }
        EXPECT_GT(magenta, 100);
        EXPECT_GT(black, 100);
    }
}

TEST_F(PictureTest, PicturesAreRasterisedOncePerSize) {
    assets.SolidSprite("white.svg", "#ffffff");
    for (int frame = 0; frame < 3; ++frame) {
        Frame([](auto& c) {
            for (int i = 0; i < 10; ++i)
                c.Draw(Pic("white.svg", {i * 10.0f, 0, 64, 64}));
            c.Draw(Pic("white.svg", {0, 100, 32, 32}));
        });
    }
    EXPECT_EQ(Canvas().Inner().GetStats().pictures.rasterizations, 2u);
}

TEST_F(PictureTest, ASizeThatKeepsChangingIsServedFromFewRasters) {
    assets.SolidSprite("white.svg", "#ffffff");
    // A particle growing a pixel a frame for a hundred frames, then staying put.
    for (int frame = 0; frame < 100; ++frame) {
        const float side = 80.0f + static_cast<float>(frame);
        Frame([&](auto& c) { c.Draw(Pic("white.svg", {0, 0, side, side})); });
    }
    const std::size_t growing = Canvas().Inner().GetStats().pictures.rasterizations;
    EXPECT_LT(growing, 30u);  // of a hundred sizes
    for (int frame = 0; frame < 60; ++frame) {
        Frame([&](auto& c) { c.Draw(Pic("white.svg", {0, 0, 179, 179})); });
    }
    // Once it settles it gets a raster of its exact size.
    EXPECT_EQ(Canvas().Inner().GetStats().pictures.rasterizations, growing + 1);
    EXPECT_TRUE(LooksLike(At(178, 178), kWhite));
    EXPECT_TRUE(LooksLike(At(179, 179), kBlack));
}

// A software frame skips its clear when the first picture hides the whole bitmap; anything
// else must still start from the clear colour, never from the frame before.
TEST_F(PictureTest, EveryFrameStartsFromTheClearColourOrAnOpaqueBackdrop) {
    assets.SolidSprite("white.svg", "#ffffff");
    assets.Sprite("holes.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                  "viewBox=\"0 0 64 64\"><rect width=\"32\" height=\"64\" "
                  "fill=\"#00ff00\"/></svg>");
    const Rect all{0, 0, kWidth, kHeight};
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        const char* name;
        std::function<void(SdlSoftwareCanvas&)> draw;
        Rgb left, right;  // at the middle of each half
    };
    const std::vector<Case> cases = {
        {"nothing drawn", [](auto&) {}, Rgb{128, 128, 128}, Rgb{128, 128, 128}},
        {"opaque backdrop", [&](auto& c) { c.Draw(Pic("white.svg", all)); }, kWhite, kWhite},
        {"backdrop with holes", [&](auto& c) { c.Draw(Pic("holes.svg", all)); }, kGreen,
         Rgb{128, 128, 128}},
        {"faded backdrop",
         [&](auto& c) {
             PictureDraw d = Pic("white.svg", all);
             d.tint.a = 0.5f;
             c.Draw(d);
         },
         Rgb{191, 191, 191}, Rgb{191, 191, 191}},
        {"backdrop not reaching an edge",
         [&](auto& c) {
             c.Draw(Pic("white.svg", {0, 0, kWidth / 2, kHeight}));
         },
         kWhite, Rgb{128, 128, 128}},
        {"text first",
         [&](auto& c) {
             c.Draw(TextDraw{});
             c.Draw(Pic("holes.svg", all));
         },
         kGreen, Rgb{128, 128, 128}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Frame([](auto& c) { c.Draw(RectDraw{{0, 0, kWidth, kHeight}, Color{1, 0, 0, 1}, {}}); });
        Frame(k.draw, grey);
        EXPECT_TRUE(LooksLike(At(kWidth / 4, kHeight / 2), k.left));
        EXPECT_TRUE(LooksLike(At(kWidth * 3 / 4, kHeight / 2), k.right));
    }
}

// The water's ripple: a column a quarter of the way across rides a full amplitude up, one three
// quarters across as far down, and the picture still meets itself without gaps. The window
// draws through the renderer from textures rather than into the bitmap, so both are checked.
TEST_F(PictureTest, AWaveMovesThePicturesColumnsUpAndDown) {
    assets.SolidSprite("white.svg", "#ffffff");
    SurfacePtr bitmap(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(bitmap);
    RendererPtr renderer(SDL_CreateSoftwareRenderer(bitmap.get()));
    ASSERT_TRUE(renderer);
    SdlCanvas::Options options;
    options.assets = assets.Root();
    SdlCanvas throughRenderer(renderer.get(), options);
    auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(bitmap->pixels) + y * bitmap->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                   static_cast<int>(p & 0xff)};
    };
    struct Case {
        const char* name;
        std::function<void(const PictureDraw&)> draw;
        std::function<Rgb(int, int)> at;
    };
    const std::vector<Case> cases = {
        {"into the bitmap", [&](const PictureDraw& d) { Frame([&](auto& c) { c.Draw(d); }); },
         [&](int x, int y) { return At(x, y); }},
        {"through the renderer",
         [&](const PictureDraw& d) {
             throughRenderer.Begin(Color::Black());
             throughRenderer.Draw(d);
             throughRenderer.End();
         },
         pixel},
    };
    // 100 x 40 at (50, 80); an amplitude of 0.05 of the width lifts by 5 pixels.
    PictureDraw still = Pic("white.svg", {50, 80, 100, 40});
    PictureDraw waved = still;
    waved.wave = WaveDistortion{0.05f, 2.0f * 3.14159265f, 0.0f};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.draw(still);
        EXPECT_TRUE(LooksLike(k.at(75, 78), kBlack));
        EXPECT_TRUE(LooksLike(k.at(75, 81), kWhite));
        k.draw(waved);
        // Lifted a quarter across: its top at 75, its bottom at 115.
        EXPECT_TRUE(LooksLike(k.at(75, 77), kWhite));
        EXPECT_TRUE(LooksLike(k.at(75, 118), kBlack));
        // Lowered three quarters across: its top at 85, its bottom at 125.
        EXPECT_TRUE(LooksLike(k.at(125, 82), kBlack));
        EXPECT_TRUE(LooksLike(k.at(125, 123), kWhite));
        // No seam between the strips anywhere along the middle row.
        for (int x = 51; x < 149; ++x)
            ASSERT_TRUE(LooksLike(k.at(x, 100), kWhite)) << "at x " << x;
    }
}

}  // namespace
}  // namespace cauldron::sdl::test
