#pragma once

#include <string>

namespace cauldron {

// The sound device as the engine sees it: voices that play a clip (a file under assets/sounds).
// Voice ids are handed out by the output and stay unique for the run.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Starts the clip from its beginning on a new voice and returns the voice id (0 = none).
    virtual int Play(const std::string& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

}  // namespace cauldron
