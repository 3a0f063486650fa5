#pragma once

#include <SDL.h>

namespace cauldron::sdl {

// The size a window really has on the display, asked of the display itself. SDL takes a
// fullscreen it asked for as granted and from then on reports the whole screen, events and
// all; a display that refuses it (an X server without a window manager) leaves the window as
// it was. Only X11 is asked here; elsewhere SDL's word is all there is.
class WindowGeometry {
  public:
    // The window's size in pixels as the display has it; false where it cannot be asked.
    static bool Query(SDL_Window* window, int& width, int& height);
};

}  // namespace cauldron::sdl
