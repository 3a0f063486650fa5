/*
 * Draws frames on the fixture's canvas and checks that a capture holds the same picture, once
 * through a PNG file read back and once in memory against the canvas's own pixels. A capture needs
 * a finished frame: before the first one it fails with a message, and while a later one is open it
 * still gives the finished one.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "CanvasFixture.h"
#include "platform/sdl/PixelImage.h"

namespace cauldron::sdl::test {
namespace {

using CaptureTest = CanvasFixture;

TEST_F(CaptureTest, SavePngWritesTheLastFrame) {
    assets.SolidSprite("white.svg", "#ffffff");
    std::string error;
    EXPECT_FALSE(Canvas().SavePng((assets.Root() / "early.png").string(), error));
    EXPECT_FALSE(error.empty());

    Frame([](auto& c) {
        c.Draw(RectDraw{{0, 0, 100, 200}, Color{0.2f, 0.4f, 0.6f, 1.0f}, {}});
        PictureDraw d;
        d.picture = Picture{"white.svg"};
        d.dest = {120, 20, 64, 64};
        d.tint = {1.0f, 0.5f, 0.0f, 1.0f};
        c.Draw(d);
    });
    // A frame under way must not leak into the capture of the finished one.
    Canvas().Begin(Color::White());
    const auto path = assets.Root() / "shot.png";
    ASSERT_TRUE(Canvas().SavePng(path.string(), error)) << error;
    Canvas().End();

    const auto back = PixelImage::Load(path, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->width, kWidth);
    EXPECT_EQ(back->height, kHeight);
    // Drops the alpha byte, so only colour is compared.
    auto pixel = [&](int x, int y) { return back->At(x, y) & 0xffffffu; };
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or 33, 66 and 99 in hex.
    EXPECT_EQ(pixel(50, 100), 0x336699u);
    EXPECT_EQ(pixel(150, 50), 0xff8000u);
    EXPECT_EQ(pixel(150, 150), 0x000000u);

    EXPECT_FALSE(Canvas().SavePng((assets.Root() / "no" / "such" / "dir.png").string(), error));
    // The message must name the path that couldn't be written.
    EXPECT_NE(error.find("dir.png"), std::string::npos);
}

TEST_F(CaptureTest, CaptureRepeatsTheFramePixelForPixel) {
    assets.SolidSprite("white.svg", "#ffffff");
    Frame([](auto& c) {
        for (int i = 0; i < 5; ++i) {
            PictureDraw d;
            d.picture = Picture{"white.svg"};
            // Fractional positions, turns and partial alpha make blended edges, where a capture
            // drawn even slightly differently would show.
            d.dest = {i * 30.0f + 0.4f, i * 25.0f, 50.5f, 40};
            d.tint = {0.3f * i, 0.2f, 1.0f, 0.7f};
            d.rotationDegrees = 15.0f * i;
            c.Draw(d);
        }
        TextDraw t;
        t.text = "Cauldron";
        t.dest = {10, 150, 180, 40};
        t.color = {1.0f, 0.9f, 0.6f, 0.8f};
        c.Draw(t);
    });
    std::string error;
    const auto shot = Canvas().Inner().CaptureImage(error);
    ASSERT_TRUE(shot.has_value()) << error;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t a = Canvas().PixelAt(x, y) & 0xffffffu;
            differing += a != (shot->At(x, y) & 0xffffffu) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace cauldron::sdl::test
