#pragma once

#include <SDL.h>

#include "platform/Rect.h"

namespace cauldron::sdl {

// Puts rectangles on whole pixels, each edge rounded on its own, so that neighbouring pieces
// meet without gaps and the software renderer (which truncates) lands where the GPU would.
class PixelSnap {
  public:
    static SDL_Rect ToPixels(const Rect& r);
    static SDL_FRect ToFloatPixels(const Rect& r);
};

}  // namespace cauldron::sdl
