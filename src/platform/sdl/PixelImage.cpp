/*
 * Brings image files, SVG text and SDL surfaces into one form, ARGB pixels packed without row
 * padding in a vector. Load and RasterizeSvg each obtain a temporary surface and pass it to
 * FromSurface, which converts and copies it. Failures return nothing and leave a reason in the
 * caller's error string, which success does not touch.
 */
#include "platform/sdl/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SvgLibrary.h"

namespace cauldron::sdl {

std::uint32_t PixelImage::At(int x, int y) const {
    // The range test comes before the casts, since a negative coordinate cast to size_t would
    // become a huge index.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

std::optional<PixelImage> PixelImage::FromSurface(SDL_Surface* surface, std::string& error) {
    if (surface == nullptr) {
        error = "no surface";
        return std::nullopt;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        error = SDL_GetError();
        return std::nullopt;
    }
    PixelImage image;
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    const auto* rows = static_cast<const std::uint8_t*>(argb->pixels);
    // Rows are copied one at a time because a surface's pitch may exceed width x 4, while the
    // vector has no gaps.
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * argb->w,
                    rows + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                    static_cast<std::size_t>(argb->w) * sizeof(std::uint32_t));
    }
    return image;
}

std::optional<PixelImage> PixelImage::Load(const std::filesystem::path& path, std::string& error) {
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) {
        error = "cannot read " + path.string() + ": " + IMG_GetError();
        return std::nullopt;
    }
    return FromSurface(loaded.get(), error);
}

std::optional<PixelImage> PixelImage::RasterizeSvg(const std::string& svg, int width, int height,
                                                   std::string& error) {
    SurfacePtr raster = SvgLibrary::Rasterize(svg, width, height);
    // The fallback text keeps the error from being blank when SDL_image has set no message.
    if (!raster) {
        const char* reason = IMG_GetError();
        error = reason != nullptr && reason[0] != '\0' ? reason : "not an SVG picture";
        return std::nullopt;
    }
    return FromSurface(raster.get(), error);
}

}  // namespace cauldron::sdl
