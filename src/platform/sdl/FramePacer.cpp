#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace cauldron::sdl {

FramePacer::FramePacer(bool vsync, double frameSeconds)
    : vsync_(vsync), frame_(frameSeconds), period_(frameSeconds) {}

double FramePacer::EndFrame(double now, bool still, bool quiet) {
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    idle_ = stillFrames_ >= kStillFramesToIdle;
    if (idle_) {
        deadline_ = -1.0;
        return kIdleWait;
    }
    if (quiet && !still) {
        // Every other vblank: sleeps a little short of two frames, and the present waits for
        // the vblank (a display that only claims vsync gets 33 frames a second, no more).
        // Without vsync, twice the frame time.
        last_ = -1.0;
        fastFrames_ = 0;
        return Until(now, 2.0 * (vsync_ ? frame_ * kDistrustedShare : period_));
    }
    // A frame that was not presented had no vsync to wait for: it neither proves nor disproves
    // the display's pacing, and is held to the frame time here.
    if (vsync_ && !still) {
        const bool fast = last_ >= 0.0 && now - last_ < frame_ * 0.25;
        fastFrames_ = fast ? fastFrames_ + 1 : 0;
        last_ = now;
        if (fastFrames_ < kFastFramesToDistrust) {
            return 0.0;
        }
        vsync_ = false;
        period_ = frame_ * kDistrustedShare;
    }
    return Until(now, vsync_ ? frame_ : period_);
}

double FramePacer::Until(double now, double period) {
    // After a stall, start afresh rather than rushing frames out to catch up.
    if (deadline_ < 0.0 || now - deadline_ > frame_) {
        deadline_ = now;
    }
    deadline_ += period;
    return std::max(0.0, deadline_ - now);
}

}  // namespace cauldron::sdl
