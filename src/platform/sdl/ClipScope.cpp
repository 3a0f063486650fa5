/*
 * Sets the renderer's clip on construction and clears it on destruction, only if it was set.
 */
#include "platform/sdl/ClipScope.h"

#include "platform/sdl/PixelSnap.h"

namespace cauldron::sdl {

ClipScope::ClipScope(SDL_Renderer* renderer, const Rect& clip) : renderer_(renderer) {
    if (clip.Empty())
        return;
    const SDL_Rect r = PixelSnap::ToPixels(clip);
    // Leaves the renderer untouched; callers must check Visible() before drawing.
    if (r.w <= 0 || r.h <= 0) {
        visible_ = false;
        return;
    }
    SDL_RenderSetClipRect(renderer_, &r);
    active_ = true;
}

ClipScope::~ClipScope() {
    if (active_)
        SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace cauldron::sdl
