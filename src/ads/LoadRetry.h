#pragma once

#include <algorithm>

namespace cauldron {

// How long an ad that failed to load waits before it is asked for again: a second at first,
// twice as long after every further failure, never more than a minute; a load that succeeds
// starts it over. Never at once: a retry loop without a pause spins a core and hammers a real
// ad network. Both kinds of ad keep one.
class LoadRetry {
  public:
    static constexpr double kFirstPause = 1.0;
    static constexpr double kLongestPause = 60.0;

    // The pause before the retry of the failure just heard, and the longer one for the next.
    double NextPause() {
        const double pause = pause_;
        pause_ = std::min(pause_ * 2.0, kLongestPause);
        return pause;
    }
    void Succeeded() { pause_ = kFirstPause; }
    // The pause the next failure will wait.
    double Pause() const { return pause_; }

  private:
    double pause_ = kFirstPause;
};

}  // namespace cauldron
