#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace cauldron::sdl {

FramePacer::FramePacer(bool vsync, double frameSeconds)
    : vsync_(vsync), frame_(frameSeconds), period_(frameSeconds) {}

double FramePacer::EndFrame(double now) {
    if (vsync_) {
        const bool fast = last_ >= 0.0 && now - last_ < frame_ * 0.25;
        fastFrames_ = fast ? fastFrames_ + 1 : 0;
        last_ = now;
        if (fastFrames_ < kFastFramesToDistrust) {
            return 0.0;
        }
        vsync_ = false;
        period_ = frame_ * kDistrustedShare;
    }
    // After a stall, start afresh rather than rushing frames out to catch up.
    if (deadline_ < 0.0 || now - deadline_ > frame_) {
        deadline_ = now;
    }
    deadline_ += period_;
    return std::max(0.0, deadline_ - now);
}

}  // namespace cauldron::sdl
