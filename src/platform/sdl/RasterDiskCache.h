#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// Large rasters kept on disk between runs, so that a start draws its backdrop by reading it
// (a few milliseconds) instead of rasterising it again (a tenth of a second at 1080x1920). A
// raster's name is a hash of the picture's SVG text (after its colour swaps) and the size asked
// for, so a changed picture is never served stale. Files are written by a thread of the cache's
// own, through a temporary file renamed into place, and the oldest go once the folder passes
// its budget. The folder is outside input like any other: a file that is not exactly what its
// header says is ignored.
class RasterDiskCache {
  public:
    // Rasters smaller than this many pixels are quicker made than read: they are not kept.
    static constexpr long long kLeastPixels = 256 * 256;

    explicit RasterDiskCache(std::filesystem::path folder,
                             std::size_t budgetBytes = std::size_t{96} << 20);
    // Waits for the writes under way.
    ~RasterDiskCache();
    RasterDiskCache(const RasterDiskCache&) = delete;
    RasterDiskCache& operator=(const RasterDiskCache&) = delete;

    // $XDG_CACHE_HOME/cauldron/rasters, or ~/.cache/cauldron/rasters; empty when neither is set.
    static std::filesystem::path DefaultFolder();

    // The name of the raster of `svg` covering width x height, or `width` wide when height is 0.
    static std::string Key(const std::string& svg, int width, int height);

    // The raster stored under `key`; null when there is none or it cannot be used. Any thread.
    SurfacePtr Load(const std::string& key) const;
    // True when a file is kept under `key` (it may still turn out unusable on Load). Any thread.
    bool Has(const std::string& key) const;
    // Stores a copy of `raster` under `key`, later, on the cache's thread.
    void Save(const std::string& key, const SDL_Surface& raster);
    // Stores `copy`, a raster no one else holds, under `key`, later, on the cache's thread: for
    // a copy made where it cost nobody a wait.
    void Keep(const std::string& key, SurfacePtr copy);
    // Waits until every write handed to Save is on disk (or has failed).
    void Flush();

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    void Run();
    void Write(const std::string& key, const SDL_Surface& raster);
    void Trim();

    std::filesystem::path folder_;
    std::size_t budget_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<std::string, SurfacePtr>> queue_;
    bool writing_ = false;
    bool stop_ = false;
    bool threaded_ = false;
    std::thread worker_;
};

}  // namespace cauldron::sdl
