#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace cauldron::sdl {

// The web page's canvas, for the browser build: shows the game's finished frame there whole,
// pixel for pixel at the canvas's backing size. SDL's own framebuffer for the page is made at
// the window's size in CSS pixels, so a frame drawn at the device pixels reached the canvas
// clipped to its top-left part; this puts the game's bitmap on the canvas itself instead.
class PageCanvas {
  public:
    // The canvas's backing size in pixels, which the game draws at; false before there is one.
    static bool BackingSize(int& w, int& h);

    // Puts the frame on the canvas at its top-left corner (the bitmap is as large as the
    // canvas, but for the one frame after a change of size).
    void Show(const SDL_Surface& bitmap);

  private:
    // The frame in the canvas's byte order (red, green, blue, alpha), which the page views as
    // an ImageData without a copy.
    std::vector<std::uint32_t> rgba_;
};

}  // namespace cauldron::sdl
