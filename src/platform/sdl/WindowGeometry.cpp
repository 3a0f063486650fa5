/*
 * Reads a window's current size from the X server, and reports false, leaving the caller's width
 * and height untouched, where SDL has no X11 driver or the question fails.
 */
#include "platform/sdl/WindowGeometry.h"

#include <SDL_syswm.h>

namespace cauldron::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using GetWindowAttributes = int (*)(Display*, Window, XWindowAttributes*);

// Xlib's call, from the library SDL's X11 driver has loaded already: the game links no X
// library of its own.
GetWindowAttributes Attributes() {
    // Looked up on the first call only; a failed lookup is kept as null too, so later queries
    // return false without trying again.
    static const GetWindowAttributes function = [] {
        void* library = SDL_LoadObject("libX11.so.6");
        return library != nullptr ? reinterpret_cast<GetWindowAttributes>(
                                        SDL_LoadFunction(library, "XGetWindowAttributes"))
                                  : nullptr;
    }();
    return function;
}

}  // namespace

bool WindowGeometry::Query(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const GetWindowAttributes attributes = Attributes();
    XWindowAttributes a{};
    // XGetWindowAttributes returns zero on failure.
    if (attributes == nullptr || attributes(info.info.x11.display, info.info.x11.window, &a) == 0) {
        return false;
    }
    width = a.width;
    height = a.height;
    return true;
}

#else

bool WindowGeometry::Query(SDL_Window*, int&, int&) {
    return false;
}

#endif

}  // namespace cauldron::sdl
