#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "TestAssets.h"
#include "platform/sdl/SdlSoftwareCanvas.h"

namespace cauldron::sdl::test {

// One pixel as 8-bit channels.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A software canvas over a temporary assets folder, with helpers to draw one frame and read
// its pixels back.
class CanvasFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 200;

    TestAssets assets;

    SdlSoftwareCanvas& Canvas();
    // Draws one frame on `background` with whatever `draw` adds.
    void Frame(const std::function<void(SdlSoftwareCanvas&)>& draw,
               Color background = Color::Black());
    Rgb At(int x, int y);
    // Pixels inside `area` whose brightest channel is at least `minimum` away from the
    // background colour.
    int CountChanged(const Rect& area, Rgb background, int minimum = 60);

  private:
    std::unique_ptr<SdlSoftwareCanvas> canvas_;
};

// True when every channel is within `tolerance` of the expected one.
bool Near(Rgb a, Rgb b, int tolerance = 6);
::testing::AssertionResult LooksLike(Rgb actual, Rgb expected, int tolerance = 6);

}  // namespace cauldron::sdl::test
