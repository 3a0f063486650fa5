#include <gtest/gtest.h>

#include <SDL_image.h>

#include "CanvasFixture.h"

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

    SurfacePtr back(IMG_Load(path.string().c_str()));
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, kWidth);
    EXPECT_EQ(back->h, kHeight);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                               y * argb->pitch)[x] &
               0xffffffu;
    };
    EXPECT_EQ(pixel(50, 100), 0x336699u);
    EXPECT_EQ(pixel(150, 50), 0xff8000u);
    EXPECT_EQ(pixel(150, 150), 0x000000u);

    EXPECT_FALSE(Canvas().SavePng((assets.Root() / "no" / "such" / "dir.png").string(), error));
    EXPECT_NE(error.find("dir.png"), std::string::npos);
}

TEST_F(CaptureTest, CaptureRepeatsTheFramePixelForPixel) {
    assets.SolidSprite("white.svg", "#ffffff");
    Frame([](auto& c) {
        for (int i = 0; i < 5; ++i) {
            PictureDraw d;
            d.picture = Picture{"white.svg"};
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
    SurfacePtr shot = Canvas().Inner().Capture(error);
    ASSERT_NE(shot, nullptr) << error;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Uint32 a = Canvas().PixelAt(x, y) & 0xffffffu;
            const Uint32 b = reinterpret_cast<const Uint32*>(
                                 static_cast<const Uint8*>(shot->pixels) + y * shot->pitch)[x] &
                             0xffffffu;
            differing += a != b ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace cauldron::sdl::test
