#pragma once

#include <cstddef>
#include <string>

#include "platform/Color.h"
#include "platform/DrawCommand.h"
#include "platform/Vector.h"

namespace cauldron {

// Where a canvas's time went since it was made, for start-up measurements.
struct CanvasCosts {
    double rasterSeconds = 0.0;   // turning picture files into pixels
    double presentSeconds = 0.0;  // handing finished frames to the display
    std::size_t rasters = 0;      // pictures rasterised
};

// A surface the frame is drawn on: a window or an off-screen bitmap. Commands come in output
// pixels; the canvas owns the pictures and fonts it needs to draw them and keeps them cached.
class Canvas {
  public:
    virtual ~Canvas() = default;
    // Output size in pixels (physical pixels on high-DPI screens).
    virtual Vector2 PixelSize() const = 0;
    virtual void Begin(Color clear) = 0;
    virtual void Draw(const PictureDraw& draw) = 0;
    virtual void Draw(const TextDraw& draw) = 0;
    virtual void Draw(const RectDraw& draw) = 0;
    // Shows the frame (a window presents it; a bitmap keeps it for capture).
    virtual void End() = 0;
    // Writes the last finished frame as a PNG. False, with a reason, on failure.
    virtual bool SavePng(const std::string& path, std::string& error) = 0;
    virtual CanvasCosts Costs() const { return {}; }
};

}  // namespace cauldron
