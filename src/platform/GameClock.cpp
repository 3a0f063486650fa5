/*
 * Adds each real step, negatives taken as zero, whole to real time and scaled, or zero while held,
 * to game time.
 */
#include "platform/GameClock.h"

namespace cauldron {

void GameClock::Advance(double realSeconds) {
    if (realSeconds < 0.0)
        realSeconds = 0.0;
    ++frame_;
    unscaledDeltaTime_ = realSeconds;
    realTime_ += realSeconds;
    deltaTime_ = holds_ > 0 ? 0.0 : realSeconds * static_cast<double>(timeScale_);
    time_ += deltaTime_;
}

}  // namespace cauldron
