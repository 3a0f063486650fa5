#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

// Plays one clip (a file under assets/sounds) through the machine's sound output.
class AudioSource : public ComponentOf<AudioSource> {
  public:
    AudioSource() = default;
    // A copy plays on its own voice.
    AudioSource(const AudioSource& other);

    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // Which of the platform's volumes (Platform::mix) scales this source.
    enum class Channel { Effects, Music };
    Channel channel = Channel::Effects;

    // From the start; a clip that still sounds starts over.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // A voice that sounds takes the current volume and mix (a slider moved while it plays).
    void RefreshVolume();

    void OnDestroy() override { Stop(); }

  private:
    int voice_ = 0;
    bool paused_ = false;
};

}  // namespace cauldron
