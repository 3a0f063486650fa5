#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Picture.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/OnceLog.h"
#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// The SVG sources of pictures: reads a picture's file once, applies the colour swaps of its key,
// and rasterises the result through SDL_image at whatever pixel size is asked for.
class SvgLibrary {
  public:
    // The game's largest picture is some 50 KB; a file past this is not one of its pictures
    // and is not read (a picture folder given with --resources holds whatever it holds).
    static constexpr std::uintmax_t kLargestFile = 4u * 1024u * 1024u;

    explicit SvgLibrary(std::filesystem::path spritesFolder);

    // The SVG text of the picture with its colours swapped; null when the file is missing, is
    // not an SVG, or the key's swaps are malformed (each of these is logged once).
    const std::string* Source(const Picture& picture);

    // The smallest raster of the picture that covers width x height while keeping the
    // picture's own aspect: one side matches, the other is as long or longer. Null on failure.
    SurfacePtr RasterizeCovering(const Picture& picture, int width, int height);

    // A raster `width` pixels wide, the height following the picture's aspect.
    SurfacePtr RasterizeWidth(const Picture& picture, int width);

    // The picture's width / height as learnt from its first raster; 0 when not known yet.
    float Aspect(const Picture& picture);
    void LearnAspect(const Picture& picture, float aspect);

    // RasterizeCovering on SVG text given apart from the library, so that any thread may run
    // it: `aspect` is the picture's as far as known (0: not yet) and is updated from the raster.
    static SurfacePtr RasterizeCovering(const std::string& svg, float& aspect, int width,
                                        int height);

    // Replaces every colour "#from" of `svg` (any letter case, whole colours only, never a
    // prefix of a longer one) by "#to", for the pairs "from=to" joined by '&' in `swaps`. All
    // pairs apply at once, so swapping two colours with each other works. Nothing when a pair is
    // not two 3- or 6-digit hex colours.
    static std::optional<std::string> ApplyColorSwaps(std::string_view svg, std::string_view swaps);

    // Rasterises SVG text at the given size (0 for a side = follow the aspect), as SDL_image
    // does: the picture is scaled to fit inside, aspect kept. Null when it is not an SVG.
    static SurfacePtr Rasterize(const std::string& svg, int width, int height);

  private:
    struct Entry {
        std::string svg;      // empty when the picture could not be read
        float aspect = 0.0f;  // width / height, measured on the first raster; 0 = not yet
    };

    Entry* Load(const Picture& picture);

    std::filesystem::path folder_;
    LruCache<Entry> sources_;
    OnceLog log_;
};

}  // namespace cauldron::sdl
