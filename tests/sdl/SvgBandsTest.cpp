// A large raster made in bands on several threads must be the raster made whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SvgBands.h"
#include "platform/sdl/SvgLibrary.h"

namespace cauldron::sdl::test {
namespace {

// Shapes that cross the joins (curves, a gradient), strokes that reach over a join from shapes
// that lie wholly on one side of it (which a band may leave out only if they do not), clear
// areas whose colour the rasteriser fills in from their neighbours, and small shapes that most
// bands leave out. No long slanted edge: see SlantedEdgesLandWithinTheirStepping.
std::string Fixture() {
    std::string svg =
        "<?xml version='1.0'?>\n<!-- <svg width='1' height='1'> in a comment -->\n"
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='500' viewBox='0 0 600 1000'>"
        "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1000' "
        "gradientUnits='userSpaceOnUse'><stop offset='0%' stop-color='#203050'/>"
        "<stop offset='100%' stop-color='#d0a060'/></linearGradient></defs>"
        "<rect x='40' y='40' width='520' height='920' rx='30' fill='url(#g)'/>"
        "<circle cx='300' cy='500' r='210' fill='none' stroke='#ffffff' stroke-width='9'/>"
        "<ellipse cx='150' cy='730' rx='90' ry='140' fill='#40c080' fill-opacity='0.6'/>"
        "<g stroke='#101010' stroke-width='24' stroke-linejoin='miter'>"
        "<rect x='60' y='100' width='200' height='118' fill='#8080ff'/>"
        "<line x1='320' y1='260' x2='560' y2='262'/></g>";
    for (int i = 0; i < 40; ++i) {
        svg += "<rect x='" + std::to_string(20 + (i % 8) * 70) + "' y='" +
               std::to_string(20 + (i / 8) * 190) + "' width='50' height='30' rx='6' fill='#" +
               (i % 2 == 0 ? "c0c0c0" : "303030") + "' fill-opacity='0.8'/>";
    }
    return svg + "</svg>";
}

// Clear pixels take the colour of their opaque neighbours, above and below too: shapes that end
// on a join and shapes that start on one, over clear pixels, drawn as paths (which bands
// neither leave out nor weigh, so that the joins stay where an empty picture has them).
std::string Clear(int count) {
    const std::string root =
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='500' viewBox='0 0 600 1000'>";
    const auto empty = SvgBands::Plan(root + "</svg>", 300, 0, count);
    std::string svg = root;
    for (int b = 1; empty && b < count; ++b) {
        const int join = empty->Top(b) * 2;  // in the viewBox's units
        const int x = 20 + b * 60;
        svg += "<path d='M" + std::to_string(x) + " " + std::to_string(join - 40) +
               " h20 v40 h-20 Z' fill='#ff00ff'/>";
        svg += "<path d='M" + std::to_string(x + 30) + " " + std::to_string(join) +
               " h20 v40 h-20 Z' fill='#00ffff'/>";
    }
    return svg + "</svg>";
}

std::string Sprite(const char* name) {
    std::ifstream in(std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets" / "sprites" / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SurfacePtr Argb(SurfacePtr surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The bands of the raster Rasterize(svg, width, height) would make, joined; null when it is
// not banded.
SurfacePtr Banded(const std::string& svg, int width, int height, int count) {
    const auto bands = SvgBands::Plan(svg, width, height, count);
    if (!bands)
        return nullptr;
    SurfacePtr joined(SDL_CreateRGBSurfaceWithFormat(0, bands->Width(), bands->Height(), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(joined.get(), nullptr, 0x12345678u);  // a band left out would show
    for (int b = 0; b < bands->Count(); ++b) {
        if (!bands->Render(b, *joined))
            return nullptr;
    }
    return joined;
}

const std::uint8_t* Row(const SDL_Surface& s, int y) {
    return static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
}

struct Difference {
    int most = 0;            // the largest step between two channels
    long long channels = 0;  // channels that differ at all
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    Difference d;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w * 4; ++x) {
            const int step = std::abs(Row(a, y)[x] - Row(b, y)[x]);
            d.most = std::max(d.most, step);
            d.channels += step != 0 ? 1 : 0;
        }
    }
    return d;
}

TEST(SvgBands, BandsJoinIntoTheRasterMadeWhole) {
    const std::string fixture = Fixture();
    const std::string clear7 = Clear(7);
    const std::string clear8 = Clear(8);
    const std::string backdrop = Sprite("workshop/background.svg");
    const std::string glow = Sprite("fx/glow.svg");
    ASSERT_FALSE(backdrop.empty());
    struct Case {
        const char* name;
        const std::string* svg;
        int width;
        int height;
        int count;
        int most;
    } cases[] = {
        // A curve is drawn as short straight pieces, each stepped from its own start (see
        // SlantedEdgesLandWithinTheirStepping): one that crosses a join lands within a few
        // hundredths of a pixel of the whole raster's.
        {"by width", &fixture, 300, 0, 7, 12},
        {"by width, scaled", &fixture, 317, 0, 8, 12},
        {"by height", &fixture, 0, 413, 5, 12},
        {"two bands", &fixture, 300, 0, 2, 12},
        {"clear, 7", &clear7, 300, 0, 7, 0},
        {"clear, 8", &clear8, 300, 0, 8, 0},
        // The game's largest pictures, at the sizes of the first frame: the backdrop's few
        // slanted edges (the braces, the window's arch) are short.
        {"the backdrop", &backdrop, 540, 0, 8, 12},
        {"the backdrop, large", &backdrop, 1080, 0, 8, 12},
        {"a glow", &glow, 998, 0, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfacePtr whole = Argb(SvgLibrary::Rasterize(*c.svg, c.width, c.height));
        const SurfacePtr joined = Banded(*c.svg, c.width, c.height, c.count);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(joined, nullptr);
        ASSERT_EQ(joined->w, whole->w);
        ASSERT_EQ(joined->h, whole->h);
        // Not bit for bit (see SvgBands): a step of one here and there, in rows of a gradient
        // mostly; a seam, a band out of place or a shape left out that reaches into a band
        // would show as far more.
        const Difference d = Compare(*whole, *joined);
        EXPECT_LE(d.most, c.most);
        EXPECT_LE(d.channels, static_cast<long long>(whole->w) * whole->h * 4 / 200);
    }
}

// The rasteriser steps a slanted edge across the rows in 1/1024 of a pixel from where the edge
// enters the raster, so over a long edge the whole raster drifts from the geometry, up to
// 5/2048 of a pixel a row; a band starts the edge afresh. Below a join such an edge may then lie
// up to that drift away from where the whole raster has it, and no further.
TEST(SvgBands, SlantedEdgesLandWithinTheirStepping) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='500' viewBox='0 0 300 500'>"
        "<path d='M5 5 L295 495 L150 495 Z' fill='#e04020'/></svg>";
    const SurfacePtr whole = Argb(SvgLibrary::Rasterize(svg, 300, 0));
    const SurfacePtr joined = Banded(svg, 300, 0, 6);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->h, whole->h);
    for (int y = 0; y < whole->h; ++y) {
        // How far the row's two edges moved, from its coverage: alpha summed along the row.
        long long covered = 0;
        for (int x = 0; x < whole->w; ++x)
            covered += Row(*whole, y)[x * 4 + 3] - Row(*joined, y)[x * 4 + 3];
        const double drift = 2.0 * (y * 5.0 / 2048.0 + 1.0 / 255.0);
        EXPECT_LE(std::abs(covered), static_cast<long long>(255.0 * drift) + 4) << "row " << y;
    }
}

TEST(SvgBands, OnlyPicturesWhoseBandsCanBeCutExactlyAreBanded) {
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' ";
    const std::string body = "><rect x='0' y='0' width='100' height='200' fill='#fff'/></svg>";
    struct Case {
        std::string svg;
        bool banded;
    } cases[] = {
        {head + "width='100' height='200' viewBox='0 0 100 200'" + body, true},
        {head + "width='100px' height='200px' viewBox='0,0,50,100'" + body, true},
        {head + "width='100' height='200'" + body, false},                          // no viewBox
        {head + "width='100' height='200' viewBox='0 0 100 100'" + body, false},    // shape
        {head + "width='10cm' height='20cm' viewBox='0 0 100 200'" + body, false},  // units
        {head + "width='100%' height='200' viewBox='0 0 100 200'" + body, false},
        {head +
             "width='100' height='200' viewBox='0 0 100 200' "
             "preserveAspectRatio='none'" +
             body,
         false},
        {head + "width='100' height='200' viewBox='0 0 100 200'>"
                "<rect width='50%' height='100' fill='#fff'/></svg>",
         false},  // relative
        {"<html><svg width='100' height='200' viewBox='0 0 100 200'" + body, false},
        {"not an svg at all", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        EXPECT_EQ(SvgBands::Plan(c.svg, 100, 0, 4).has_value(), c.banded);
    }
    // One band is no banding; one side only is asked for.
    EXPECT_FALSE(SvgBands::Plan(cases[0].svg, 100, 0, 1).has_value());
    EXPECT_FALSE(SvgBands::Plan(cases[0].svg, 100, 200, 4).has_value());
}

TEST(SvgBands, RowsWithMoreDrawnAcrossThemMakeShorterBands) {
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='400' viewBox='0 0 100 400'>";
    for (int i = 0; i < 30; ++i)  // thirty layers over the top quarter
        svg += "<rect x='0' y='0' width='100' height='100' fill='#808080' fill-opacity='0.1'/>";
    svg += "</svg>";
    const auto bands = SvgBands::Plan(svg, 100, 0, 4);
    ASSERT_TRUE(bands.has_value());
    EXPECT_EQ(bands->Top(0), 0);
    EXPECT_LT(bands->Top(3), 100);  // three bands share the busy quarter, one takes the rest
    EXPECT_EQ(bands->Top(4), 400);
    const std::string plain =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='400' "
        "viewBox='0 0 100 400'><path d='M0 0 H100 V400 Z'/></svg>";
    const auto even = SvgBands::Plan(plain, 100, 0, 4);
    ASSERT_TRUE(even.has_value());
    EXPECT_EQ(even->Top(1), 100);
    EXPECT_EQ(even->Top(2), 200);
}

TEST(SvgBands, ACoveringRasterIsBandedAtTheSizeItWouldHaveWhole) {
    const std::string fixture = Fixture();  // 3:5
    for (const auto& [w, h] : {std::pair{300, 300}, std::pair{200, 600}, std::pair{151, 251}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        float wholeAspect = 0.0f;
        const SurfacePtr whole = SvgLibrary::RasterizeCovering(fixture, wholeAspect, w, h);
        ASSERT_NE(whole, nullptr);
        float aspect = 0.0f;
        const auto bands = SvgBands::PlanCovering(fixture, aspect, w, h, 4);
        ASSERT_TRUE(bands.has_value());
        EXPECT_EQ(bands->Width(), whole->w);
        EXPECT_EQ(bands->Height(), whole->h);
        EXPECT_FLOAT_EQ(aspect, wholeAspect);
    }
}

}  // namespace
}  // namespace cauldron::sdl::test
