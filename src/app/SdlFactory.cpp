/*
 * Hands the app an SDL window backend or off-screen canvas through the plain Backend and Canvas
 * types. Each call packs its arguments into the SDL class's own options. Window passes on whatever
 * Create returns along with its error text, while Software builds the canvas first and then asks
 * it whether it came up.
 */
#include "app/SdlFactory.h"

#include "platform/sdl/RasterDiskCache.h"
#include "platform/sdl/SdlSoftwareCanvas.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace cauldron {

std::unique_ptr<Backend> SdlFactory::Window(const std::filesystem::path& assets, int width,
                                            int height, bool idleWaits,
                                            const std::filesystem::path& rasterCache,
                                            std::string& error) {
    sdl::SdlWindowBackend::Options options;
    options.rasterCache = rasterCache;
    options.idleWaits = idleWaits;
    options.assets = assets;
    options.width = width;
    options.height = height;
    return sdl::SdlWindowBackend::Create(options, error);
}

std::unique_ptr<Canvas> SdlFactory::Software(const std::filesystem::path& assets, int width,
                                             int height, std::string& error,
                                             const std::filesystem::path& rasterCache) {
    sdl::SdlCanvas::Options options;
    options.assets = assets;
    options.rasterCache = rasterCache;
    auto canvas = std::make_unique<sdl::SdlSoftwareCanvas>(width, height, options);
    // The constructor has no result to return, so a failed setup shows only here. The reason is
    // copied out before the return, because the canvas that holds it is destroyed there. On
    // success error is left untouched.
    if (!canvas->Valid()) {
        error = canvas->Error();
        return nullptr;
    }
    return canvas;
}

}  // namespace cauldron

namespace cauldron {

std::filesystem::path SdlFactory::RasterCacheFolder() {
    return sdl::RasterDiskCache::DefaultFolder();
}

}  // namespace cauldron
