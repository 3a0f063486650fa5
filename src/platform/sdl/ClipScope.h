#pragma once

#include <SDL.h>

#include "platform/Rect.h"

namespace cauldron::sdl {

// Limits drawing to a command's clip rectangle for as long as it lives, and lifts the limit
// again afterwards so that the next command starts unclipped.
class ClipScope {
  public:
    // An empty `clip` means no clipping.
    ClipScope(SDL_Renderer* renderer, const Rect& clip);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    // False when the clip leaves no whole pixel: then nothing of the command may show.
    bool Visible() const { return visible_; }

  private:
    SDL_Renderer* renderer_;
    bool active_ = false;
    bool visible_ = true;
};

}  // namespace cauldron::sdl
