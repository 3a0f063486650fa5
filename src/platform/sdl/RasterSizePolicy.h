#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace cauldron::sdl {

// Picks the pixel size a picture is rasterised at. A picture that stays one size gets a raster
// of exactly that size, the sharpest there is. A picture whose size keeps changing (a particle
// that grows, a button that pulses) would otherwise be rasterised anew on every frame, so once
// it has had a few exact rasters recently it is served from a coarse ladder of sizes instead,
// which the texture cache keeps; when it settles it gets its exact raster again.
class RasterSizePolicy {
  public:
    struct Size {
        int w = 0;
        int h = 0;
        bool operator==(const Size&) const = default;
    };

    // Exact rasters one picture may get within kWindowFrames frames before the ladder is used.
    static constexpr int kExactBudget = 3;
    static constexpr std::int64_t kWindowFrames = 30;
    // Below this many pixels a raster is cheap enough to always be exact.
    static constexpr int kLadderFrom = 24;

    void NextFrame();

    // The size to rasterise `key` at when it is shown at `wanted`; `exactCached` tells whether a
    // raster of exactly that size is at hand already (then it is always used).
    Size Choose(const std::string& key, Size wanted, bool exactCached);

    // The smallest ladder size that covers `wanted`: the longer side goes up to the next step of
    // 2^(1/8) (about 9 %), the shorter follows in proportion.
    static Size Ladder(Size wanted);

  private:
    struct History {
        std::int64_t exact[kExactBudget] = {};  // frames of the last exact rasters, oldest first
        int count = 0;
        std::int64_t lastUse = 0;
    };

    std::int64_t frame_ = 1;
    std::unordered_map<std::string, History> history_;
};

}  // namespace cauldron::sdl
