/*
 * Rounds the two ends of each axis and takes the size from their difference.
 */
#include "platform/sdl/PixelSnap.h"

#include <cmath>

namespace cauldron::sdl {

SDL_Rect PixelSnap::ToPixels(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y1 = static_cast<int>(std::lround(r.y + r.h));
    // With x 10.4 and w 5.2 the edges round to 10 and 16, giving 6 pixels; a negative size gives
    // 0.
    return SDL_Rect{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

SDL_FRect PixelSnap::ToFloatPixels(const Rect& r) {
    const SDL_Rect p = ToPixels(r);
    return SDL_FRect{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w),
                     static_cast<float>(p.h)};
}

}  // namespace cauldron::sdl
