#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace cauldron::sdl {

// A picture in plain memory: width x height pixels as 0xAARRGGBB, row after row. The SDL
// backend hands frames and rasters out in this form, so that tools and tests can look at pixels
// without holding SDL surfaces.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // The pixel at (x, y); 0 (clear black) outside the image.
    std::uint32_t At(int x, int y) const;

    // A copy of a surface of any pixel format; nothing when SDL cannot convert it.
    static std::optional<PixelImage> FromSurface(SDL_Surface* surface, std::string& error);
    // An image file SDL_image reads (PNG among them).
    static std::optional<PixelImage> Load(const std::filesystem::path& path, std::string& error);
    // SVG text rasterised as the canvas rasterises pictures: scaled to fit width x height with
    // its aspect kept (0 for a side = follow the aspect).
    static std::optional<PixelImage> RasterizeSvg(const std::string& svg, int width, int height,
                                                  std::string& error);
};

}  // namespace cauldron::sdl
