#pragma once

#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// One large raster made as horizontal bands on several threads at once. SDL_image parses and
// rasterises a picture in one go, so each band is the same SVG with its root's viewBox and
// height cut down to that band's rows; the bands, joined, are the raster that
// SvgLibrary::Rasterize would make of the whole. They are not bit for bit the same, and cannot
// be through SDL_image: the rasteriser steps each edge down the rows in 1/1024 of a pixel from
// where the edge enters the raster, so along a long slanted edge the whole raster drifts from
// the geometry by up to 5/2048 of a pixel a row, while a band starts the edge afresh at its
// top; gradients are worked out from band-local rows too. Curves are drawn as short pieces,
// and the game's pictures have few long slanted edges: the backdrop's bands differ from the
// whole by at most a dozen steps of 255 on a few thousand of its 8 million channels, the
// glow's by one, and nothing a player could see at a join.
//
// Each band leaves out the simple shapes (rectangles, circles, ellipses, lines outside any
// transform) that lie wholly outside its rows, strokes and smoothing included: SDL_image
// parses the whole text for every band, and the backdrop's hundreds of stones would otherwise
// be parsed once per band. A shape left out has no pixel in the band, so this changes none.
//
// Bands are cut where the rows above hold their share of what is drawn, as far as the simple
// shapes tell: a band through the window and its candles is shorter than one through a wall.
//
// Only a picture whose root has plain width, height (pixels) and viewBox attributes of the
// same aspect, and no lengths in percent (which would follow the band's size), is banded.
class SvgBands {
  public:
    // A shape that a band may leave out: where its text lies, and the rows of the viewBox it
    // covers, its strokes included.
    struct Shape {
        std::size_t at = 0;
        std::size_t end = 0;
        float top = 0.0f;
        float bottom = 0.0f;
        float width = 0.0f;  // across, strokes included
    };

    // Bands hold at least this many pixels: below it, parsing the picture once per band costs
    // more than the band saves.
    static constexpr long long kLeastPixels = 64 * 1024;

    // How many bands a raster of `pixels` is worth on `threads` threads.
    static int CountFor(long long pixels, int threads);

    // The raster SvgLibrary::Rasterize(svg, width, height) makes (one side 0), in `count`
    // bands; nothing when the picture cannot be banded or count < 2. `svg` must outlive the
    // bands.
    static std::optional<SvgBands> Plan(const std::string& svg, int width, int height, int count);
    // The raster SvgLibrary::RasterizeCovering(svg, aspect, width, height) makes, in bands;
    // `aspect` is learnt as that call learns it.
    static std::optional<SvgBands> PlanCovering(const std::string& svg, float& aspect, int width,
                                                int height, int count);

    // An ARGB8888 surface of width x height whose pixels are left as they come, for the bands
    // to fill: SDL clears every byte of a new surface, which for a backdrop at 1080x1920 is
    // 8 MB of fresh pages faulted in one after the other by the thread that waits for the
    // bands; left to them, each band faults in its own rows, all at once. Null on failure.
    static SurfacePtr Uncleared(int width, int height);

    int Count() const { return count_; }
    // The first row of band `band` in the whole raster (Count() for the end of the last).
    int Top(int band) const { return tops_[static_cast<std::size_t>(band)]; }
    // The whole raster's size.
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Rasterises band `band` into its rows of `into`, an ARGB8888 surface of Width() x
    // Height(). Bands may be rendered on different threads at the same time. False when the
    // band could not be made as planned; its rows are then left as they were.
    bool Render(int band, SDL_Surface& into) const;

  private:
    SvgBands() = default;
    // Sets the bands' rows, the shapes it knows of weighing on theirs.
    void Divide();

    const std::string* svg_ = nullptr;
    std::vector<Shape> shapes_;
    // Where the root's height and viewBox values lie in the text, to write a band's own.
    std::size_t heightAt_ = 0;
    std::size_t heightLength_ = 0;
    std::size_t viewBoxAt_ = 0;
    std::size_t viewBoxLength_ = 0;
    float rootHeight_ = 0.0f;  // the root's height attribute
    float view_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float scale_ = 1.0f;      // root units to raster pixels, as SDL_image works it out
    bool widthBound_ = true;  // the whole raster is asked for by its width, else its height
    int asked_ = 0;           // that side, as asked
    int width_ = 0;
    int height_ = 0;
    int count_ = 0;
    std::vector<int> tops_;  // each band's first row, then the raster's height
};

}  // namespace cauldron::sdl
