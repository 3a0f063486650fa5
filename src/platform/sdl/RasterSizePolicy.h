#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace cauldron::sdl {

// Picks the pixel size a picture is rasterised at. A picture shown at one size gets a raster of
// exactly that size, the sharpest there is. A picture whose size keeps changing (a particle that
// grows, a button that pulses, bubbles of many sizes) would otherwise be rasterised anew on
// every frame, so while its size moves it is served from a coarse ladder of sizes, drawn scaled
// down a little, and the cache keeps those few rasters; a size that stays put for
// kSettleFrames frames gets its exact raster again.
class RasterSizePolicy {
  public:
    struct Size {
        int w = 0;
        int h = 0;
        bool operator==(const Size&) const = default;
    };

    // Frames a size must be shown in a row, while the picture also shows at other sizes, before
    // it is worth a raster of its own.
    static constexpr std::int64_t kSettleFrames = 30;
    // Sizes of one picture remembered at a time; more than this is a moving picture anyway.
    static constexpr std::size_t kRemembered = 8;

    void NextFrame();

    // The size to rasterise `key` at when it is shown at `wanted`; `exactCached` tells whether a
    // raster of exactly that size is at hand already (then it is always used).
    Size Choose(const std::string& key, Size wanted, bool exactCached);

    // The smallest ladder size that covers `wanted`: the longer side goes up to the next step of
    // 2^(1/4) (about 19 %), the shorter follows in proportion, rounded up to a 32nd of it.
    static Size Ladder(Size wanted);

  private:
    struct Seen {
        Size size;
        std::int64_t first = 0;  // first frame of the current unbroken run of frames
        std::int64_t last = 0;
    };
    struct History {
        std::vector<Seen> sizes;
        std::int64_t lastUse = 0;
    };

    std::int64_t frame_ = 1;
    std::unordered_map<std::string, History> history_;
};

}  // namespace cauldron::sdl
