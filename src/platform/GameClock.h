#pragma once

#include <cstdint>

namespace cauldron {

// The game's clock: scaled game time for play, real time for what must not slow down with it
// (the advert schedule), and the frame counter.
class GameClock {
  public:
    // Starts the next frame, `realSeconds` after the previous one.
    void Advance(double realSeconds);

    // Scaled game time since the start, seconds.
    double Time() const { return time_; }
    // Scaled length of the current frame.
    double DeltaTime() const { return deltaTime_; }
    // Real time since the start, seconds.
    double RealTime() const { return realTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    std::int64_t Frame() const { return frame_; }

    float TimeScale() const { return timeScale_; }
    // Negative scales are taken as 0: game time never runs backwards.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  private:
    double time_ = 0.0;
    double deltaTime_ = 0.0;
    double realTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    float timeScale_ = 1.0f;
    std::int64_t frame_ = 0;
};

}  // namespace cauldron
