#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

namespace cauldron {

// A sound output that plays nothing and remembers every clip it was asked to play, so tests
// and scripted runs can check what a player would have heard. A one-shot counts as playing for
// `oneShotSeconds` of the run's clock; a loop until it is stopped.
class RecordingAudio : public AudioOutput {
  public:
    // One request to play.
    struct Played {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        double at;  // seconds on the run's clock
    };

    explicit RecordingAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

    int Play(const std::string& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

    // A voice that has not been stopped, as it sounds now.
    struct Voice {
        std::string clip;
        bool loop;
        bool paused = false;
        double started;
        float volume = 1.0f;
    };

    const std::vector<Played>& History() const { return history_; }
    // The voices not stopped yet, by id.
    const std::map<int, Voice>& Voices() const { return voices_; }
    void ClearHistory() { history_.clear(); }

    double oneShotSeconds = 0.5;

  private:
    std::function<double()> clock_;
    std::vector<Played> history_;
    std::map<int, Voice> voices_;
    int next_ = 1;
};

}  // namespace cauldron
