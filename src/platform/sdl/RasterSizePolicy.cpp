#include "platform/sdl/RasterSizePolicy.h"

#include <algorithm>
#include <cmath>

namespace cauldron::sdl {

void RasterSizePolicy::NextFrame() {
    ++frame_;
    // Forget pictures not drawn for a while so the table does not grow with every key ever seen.
    if (frame_ % 600 == 0) {
        std::erase_if(history_, [&](const auto& item) {
            return frame_ - item.second.lastUse > kWindowFrames;
        });
    }
}

RasterSizePolicy::Size RasterSizePolicy::Choose(const std::string& key, Size wanted,
                                                bool exactCached) {
    if (exactCached || std::max(wanted.w, wanted.h) < kLadderFrom)
        return wanted;
    History& h = history_[key];
    h.lastUse = frame_;
    // Drop exact rasters that left the window.
    int keep = 0;
    for (int i = 0; i < h.count; ++i) {
        if (frame_ - h.exact[i] < kWindowFrames)
            h.exact[keep++] = h.exact[i];
    }
    h.count = keep;
    if (h.count < kExactBudget) {
        h.exact[h.count++] = frame_;
        return wanted;
    }
    return Ladder(wanted);
}

RasterSizePolicy::Size RasterSizePolicy::Ladder(Size wanted) {
    const int longer = std::max(wanted.w, wanted.h);
    if (longer <= 0)
        return wanted;
    int step = static_cast<int>(std::ceil(8.0 * std::log2(static_cast<double>(longer))));
    int rung = static_cast<int>(std::lround(std::exp2(step / 8.0)));
    while (rung < longer)
        rung = static_cast<int>(std::lround(std::exp2(++step / 8.0)));
    const double k = static_cast<double>(rung) / longer;
    Size out;
    out.w = wanted.w == longer ? rung : static_cast<int>(std::ceil(wanted.w * k - 1e-6));
    out.h = wanted.h == longer ? rung : static_cast<int>(std::ceil(wanted.h * k - 1e-6));
    return out;
}

}  // namespace cauldron::sdl
