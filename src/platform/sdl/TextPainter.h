#pragma once

#include <cstddef>
#include <string>

#include <SDL.h>

#include "platform/DrawCommand.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/OnceLog.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/TextLayout.h"

namespace cauldron::sdl {

// Draws label commands on a renderer: lays the rich text out (cached per text, size and
// width), renders each segment once with SDL_ttf into a texture (cached per text, face and
// colour) and places the segments by the label's alignment. A text that does not fit its box
// at its size (a long name, a large text size chosen) is drawn smaller until it does, down to
// half its size.
class TextPainter {
  public:
    struct Stats {
        std::size_t layouts = 0;   // layouts computed since creation
        std::size_t renders = 0;   // segments rendered by SDL_ttf since creation
        std::size_t textures = 0;  // textures in the cache now
        std::size_t textureBytes = 0;
    };

    TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t textureBudgetBytes);

    void Draw(const TextDraw& draw);
    Stats GetStats() const;
    // Caps the rendered texts kept, in bytes; the least recently drawn go first.
    void SetBudget(std::size_t bytes) { textures_.SetCapacity(bytes); }

    // The outline thickness for a face of `pixels`: thick enough to read on any background,
    // thin enough not to close the counters of the letters.
    static int OutlinePixels(int pixels);

  private:
    struct Texture {
        TexturePtr texture;
        int w = 0;
        int h = 0;
    };

    // The layout at the size that fits the box: the asked one, or smaller.
    const TextLayout& Layout(const TextDraw& draw);
    const TextLayout& LayoutAt(const TextDraw& draw, float pixels);
    const Texture* Render(const std::string& text, bool bold, int pixels, int outline,
                          const Color& colour);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    LruCache<TextLayout> layouts_;
    // The size found to fit, by text, size and box, so that a frame does not search again.
    LruCache<float> fitted_;
    LruCache<Texture> textures_;
    std::size_t layoutCount_ = 0;
    std::size_t renderCount_ = 0;
    OnceLog log_;
};

}  // namespace cauldron::sdl
