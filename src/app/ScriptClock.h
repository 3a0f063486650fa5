#pragma once

#include <cmath>
#include <cstdint>

#include "platform/DateTimeSource.h"

namespace cauldron {

// The wall clock of a scripted run: the machine's clock, moved on by the script's `clock`
// lines. A headless run has no real time to speak of, so there the clock starts at the
// machine's time and then advances with the game's own steps: a `wait 60` is a minute on the
// wall clock too, as it would be in the window.
class ScriptClock : public DateTimeSource {
  public:
    ScriptClock(const DateTimeSource& machine, bool followSteps)
        : machine_(machine),
          followSteps_(followSteps),
          startLocal_(machine.NowLocal()),
          startUtc_(machine.NowUtc()) {}

    DateTime NowLocal() const override {
        return followSteps_ ? startLocal_.AddSeconds(Moved())
                            : machine_.NowLocal().AddSeconds(shift_);
    }
    DateTime NowUtc() const override {
        return followSteps_ ? startUtc_.AddSeconds(Moved()) : machine_.NowUtc().AddSeconds(shift_);
    }

    void Shift(std::int64_t seconds) { shift_ += seconds; }
    // One step of game time in a headless run.
    void Step(double seconds) { stepped_ += seconds; }

  private:
    std::int64_t Moved() const { return shift_ + static_cast<std::int64_t>(std::floor(stepped_)); }

    const DateTimeSource& machine_;
    bool followSteps_;
    DateTime startLocal_;
    DateTime startUtc_;
    std::int64_t shift_ = 0;
    double stepped_ = 0.0;
};

}  // namespace cauldron
