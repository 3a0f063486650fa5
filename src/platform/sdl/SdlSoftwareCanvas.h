#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "platform/Canvas.h"
#include "platform/sdl/SdlCanvas.h"
#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// A canvas on an off-screen bitmap, drawn by SDL's software renderer. It needs no video driver,
// and its pixels are the same whether the run is headless or under a display, so screenshots of
// it can be compared pixel for pixel.
class SdlSoftwareCanvas : public Canvas {
  public:
    // A bitmap of `width` x `height` pixels. Check Valid() before drawing.
    SdlSoftwareCanvas(int width, int height, SdlCanvas::Options options);

    // False when the bitmap or its renderer could not be made; Error() says why.
    bool Valid() const { return canvas_ != nullptr; }
    const std::string& Error() const { return error_; }

    Vector2 PixelSize() const override;
    void Begin(Color clear) override;
    void Draw(const PictureDraw& draw) override;
    void Draw(const TextDraw& draw) override;
    void Draw(const RectDraw& draw) override;
    void End() override;
    bool SavePng(const std::string& path, std::string& error) override;
    CanvasCosts Costs() const override { return canvas_ ? canvas_->Costs() : CanvasCosts{}; }

    // The bitmap itself (ARGB8888): after End it holds the finished frame.
    SDL_Surface* Surface() const { return surface_.get(); }
    // The colour of one pixel of the bitmap as 0xAARRGGBB (0 outside it).
    std::uint32_t PixelAt(int x, int y) const;
    SdlCanvas& Inner() { return *canvas_; }

  private:
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::string error_;
};

}  // namespace cauldron::sdl
