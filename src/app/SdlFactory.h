#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Canvas.h"

namespace cauldron {

// Makes the pieces of the SDL backend the app needs, so that the rest of the app does not name
// SDL types.
class SdlFactory {
  public:
    // The window, its canvas and the sound device; null with the reason when there is no display.
    // `idleWaits`: sleep until input while the screen stands still (the player's window).
    // `rasterCache`: where large rasters are kept between runs; empty: nowhere.
    static std::unique_ptr<Backend> Window(const std::filesystem::path& assets, int width,
                                           int height, bool idleWaits,
                                           const std::filesystem::path& rasterCache,
                                           std::string& error);
    // An off-screen canvas for screenshots of headless runs.
    static std::unique_ptr<Canvas> Software(const std::filesystem::path& assets, int width,
                                            int height, std::string& error,
                                            const std::filesystem::path& rasterCache = {});
    // The player's cache folder for rasters ($XDG_CACHE_HOME/cauldron/rasters).
    static std::filesystem::path RasterCacheFolder();
};

}  // namespace cauldron
