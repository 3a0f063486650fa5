/*
 * Backs the drawing tests with one software canvas per fixture, made on first use. A test draws
 * through Frame and then reads pixels back with At or counts those that differ from the
 * background.
 */
#include "CanvasFixture.h"

#include <algorithm>
#include <cstdlib>

namespace cauldron::sdl::test {

SdlSoftwareCanvas& CanvasFixture::Canvas() {
    // Made late, so a test can still add to its assets folder before the first drawing or reading.
    if (!canvas_) {
        SdlCanvas::Options options;
        options.assets = assets.Root();
        canvas_ = std::make_unique<SdlSoftwareCanvas>(kWidth, kHeight, options);
    }
    return *canvas_;
}

void CanvasFixture::Frame(const std::function<void(SdlSoftwareCanvas&)>& draw, Color background) {
    SdlSoftwareCanvas& c = Canvas();
    c.Begin(background);
    draw(c);
    c.End();
}

Rgb CanvasFixture::At(int x, int y) {
    // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xff102030 gives 16, 32, 48,
    // and the top byte is dropped.
    const std::uint32_t p = Canvas().PixelAt(x, y);
    return Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
               static_cast<int>(p & 0xff)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int CanvasFixture::CountChanged(const Rect& area, Rgb background, int minimum) {
    int n = 0;
    // The far edges are left out, and fractional bounds are cut down to whole pixels.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x) {
            const Rgb p = At(x, y);
            const int d = std::max({std::abs(p.r - background.r), std::abs(p.g - background.g),
                                    std::abs(p.b - background.b)});
            if (d >= minimum)
                ++n;
        }
    }
    return n;
}

::testing::AssertionResult LooksLike(Rgb actual, Rgb expected, int tolerance) {
    if (Near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << "," << actual.g << "," << actual.b << ") instead of ("
           << expected.r << "," << expected.g << "," << expected.b << ")";
}

}  // namespace cauldron::sdl::test
