#include "platform/sdl/RasterSizePolicy.h"

#include <algorithm>
#include <cmath>

namespace cauldron::sdl {

void RasterSizePolicy::NextFrame() {
    ++frame_;
    // Forget pictures not drawn for a while so the table does not grow with every key ever seen.
    if (frame_ % 600 == 0) {
        std::erase_if(history_, [&](const auto& item) {
            return frame_ - item.second.lastUse > kSettleFrames;
        });
    }
}

RasterSizePolicy::Size RasterSizePolicy::Choose(const std::string& key, Size wanted,
                                                bool exactCached) {
    History& h = history_[key];
    h.lastUse = frame_;
    const bool firstSight = h.sizes.empty();
    auto it = std::find_if(h.sizes.begin(), h.sizes.end(),
                           [&](const Seen& s) { return s.size == wanted; });
    if (it == h.sizes.end()) {
        if (h.sizes.size() >= kRemembered) {
            h.sizes.erase(
                std::min_element(h.sizes.begin(), h.sizes.end(),
                                 [](const Seen& a, const Seen& b) { return a.last < b.last; }));
        }
        h.sizes.push_back(Seen{wanted, frame_, frame_});
        it = h.sizes.end() - 1;
    } else if (it->last < frame_ - 1) {
        it->first = frame_;  // shown again after a gap: a new run
    }
    it->last = frame_;
    if (exactCached || firstSight)
        return wanted;
    // A size is alone when no other size of the picture was shown within the settling time: a
    // panel opened again at a new size, say.
    const bool alone = std::none_of(h.sizes.begin(), h.sizes.end(), [&](const Seen& s) {
        return !(s.size == wanted) && frame_ - s.last < kSettleFrames;
    });
    const bool settled = frame_ - it->first >= kSettleFrames;
    if (settled || alone)
        return wanted;
    return Ladder(wanted);
}

RasterSizePolicy::Size RasterSizePolicy::Ladder(Size wanted) {
    const int longer = std::max(wanted.w, wanted.h);
    if (longer <= 0)
        return wanted;
    int step = static_cast<int>(std::ceil(4.0 * std::log2(static_cast<double>(longer))));
    int rung = static_cast<int>(std::lround(std::exp2(step / 4.0)));
    while (rung < longer)
        rung = static_cast<int>(std::lround(std::exp2(++step / 4.0)));
    // The shape goes up to the next 32nd too, so that a size a pixel off square (rounding of a
    // scaled rectangle) shares the square's raster.
    const int shorter = std::min(wanted.w, wanted.h);
    const double share = std::ceil(32.0 * shorter / longer - 1e-6) / 32.0;
    const int side = std::min(rung, static_cast<int>(std::ceil(rung * share - 1e-6)));
    Size out;
    out.w = wanted.w == longer ? rung : side;
    out.h = wanted.w == longer ? side : rung;
    return out;
}

}  // namespace cauldron::sdl
