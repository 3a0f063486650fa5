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

    // Stops game time, whatever the scale, until every hold is released: for a box that must
    // keep the game still while it asks, beside whoever sets the scale (an ad on screen).
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0)
            --holds_;
    }
    bool Held() const { return holds_ > 0; }

  private:
    double time_ = 0.0;
    double deltaTime_ = 0.0;
    double realTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    float timeScale_ = 1.0f;
    int holds_ = 0;
    std::int64_t frame_ = 0;
};

}  // namespace cauldron
