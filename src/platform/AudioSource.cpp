/*
 * Drives one voice of the platform's sound output. Play keeps the voice number that the output
 * returns, and the other methods act on that number, with 0 meaning no voice. Where the platform
 * has no output, Play returns early and IsPlaying answers false, so callers need no check of their
 * own.
 */
#include "platform/AudioSource.h"

#include "platform/AudioOutput.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

// The voice number and the paused flag are left out and start at 0 and false; a copied number
// would let the copy stop the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      channel(other.channel) {}

namespace {

float Mixed(const Platform& platform, const AudioSource& source) {
    // With volume 0.5 and a music gain of 0.4, a music source plays at 0.2.
    const float gain =
        source.channel == AudioSource::Channel::Music ? platform.mix.music : platform.mix.effects;
    return source.volume * gain;
}

}  // namespace

void AudioSource::Play() {
    AudioOutput* out = GetPlatform().audio;
    if (out == nullptr || clip.empty())
        return;
    // The old voice must end before its number is overwritten, as nothing here could reach it
    // afterwards.
    if (voice_ != 0)
        out->Stop(voice_);
    voice_ = out->Play(clip, Mixed(GetPlatform(), *this), pitch, loop);
    paused_ = false;
}

void AudioSource::Stop() {
    AudioOutput* out = GetPlatform().audio;
    if (out != nullptr && voice_ != 0)
        out->Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    AudioOutput* out = GetPlatform().audio;
    if (out != nullptr && voice_ != 0 && !paused_) {
        out->Pause(voice_);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    AudioOutput* out = GetPlatform().audio;
    if (out != nullptr && voice_ != 0 && paused_) {
        out->Resume(voice_);
        paused_ = false;
    }
}

void AudioSource::RefreshVolume() {
    AudioOutput* out = GetPlatform().audio;
    if (out != nullptr && voice_ != 0)
        out->SetVolume(voice_, Mixed(GetPlatform(), *this));
}

bool AudioSource::IsPlaying() const {
    AudioOutput* out = GetPlatform().audio;
    return out != nullptr && voice_ != 0 && !paused_ && out->IsPlaying(voice_);
}

}  // namespace cauldron
