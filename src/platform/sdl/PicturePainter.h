#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "platform/DrawCommand.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/OnceLog.h"
#include "platform/sdl/RasterSizePolicy.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SvgLibrary.h"

namespace cauldron::sdl {

// Draws picture commands on a renderer: rasterises each SVG at the size it is shown, keeps the
// textures in a cache bounded in bytes, and applies tint, blend, flip, rotation, clip, fill
// amount and nine-slicing. A picture that cannot be read shows as a magenta and black checker.
class PicturePainter {
  public:
    // What the painter holds and has done, for benchmarks and tests.
    struct Stats {
        std::size_t rasterizations = 0;  // SVG rasters made since creation
        std::size_t textures = 0;        // textures in the cache now
        std::size_t textureBytes = 0;
        std::size_t missingDraws = 0;  // checker boxes drawn since creation
    };

    PicturePainter(SDL_Renderer* renderer, std::filesystem::path spritesFolder,
                   std::size_t textureBudgetBytes);

    void NextFrame() { sizes_.NextFrame(); }
    void Draw(const PictureDraw& draw);
    Stats GetStats() const;

    // Rasters are never made larger than this on a side; bigger pictures are stretched.
    static constexpr int kMaxRasterSide = 4096;

  private:
    struct Texture {
        TexturePtr texture;
        int w = 0;
        int h = 0;
    };

    // The texture of the picture covering w x h (rasterised now if needed); null when the
    // picture cannot be drawn.
    const Texture* Covering(const Picture& picture, int w, int h);
    const Texture* Sliced(const Picture& picture, int rasterWidth);
    const Texture* Store(const std::string& key, SurfacePtr surface);

    void DrawWhole(const PictureDraw& draw, const Texture& tex);
    void DrawRadial(const PictureDraw& draw, const Texture& tex);
    void DrawNineSlice(const PictureDraw& draw, const Texture& tex);
    void DrawChecker(const PictureDraw& draw);
    void Prepare(const PictureDraw& draw, SDL_Texture* texture) const;

    SDL_Renderer* renderer_;
    SvgLibrary svgs_;
    LruCache<Texture> textures_;
    RasterSizePolicy sizes_;
    TexturePtr checker_;
    std::size_t rasterizations_ = 0;
    std::size_t missingDraws_ = 0;
    OnceLog log_;
};

}  // namespace cauldron::sdl
