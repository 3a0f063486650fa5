#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

#include "platform/AudioOutput.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/OnceLog.h"
#include "platform/sdl/SdlDeleter.h"

namespace cauldron::sdl {

// The sound device on SDL_mixer. Clips are WAV files under <assets>/sounds, loaded once. A
// machine without a usable sound card gets SDL's dummy driver instead, so the game runs
// silently rather than stopping. SDL_mixer is one device per process: make one SdlAudio at a
// time. It starts SDL's audio subsystem itself; SDL_Init need not include audio.
class SdlAudio : public AudioOutput {
  public:
    struct Options {
        std::filesystem::path assets;
        // An SDL audio driver to use instead of SDL's own choice ("" = SDL_AUDIODRIVER or the
        // first that works).
        std::string driver;
        // The game's sounds are all 22.05 kHz: a device at their rate plays them as they are,
        // where one at 44.1 kHz had every sound resampled as it loaded (the music loop alone
        // took 40 ms of the start) and kept at twice the size, for no better sound.
        int frequency = 22050;
        int mixingChannels = 32;
    };

    // Pitches are clamped to this range: beyond it a clip is noise or takes ages.
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 4.0f;
    // Channels grow up to this when all are busy; past it a new sound is dropped.
    static constexpr int kMaxMixingChannels = 256;

    explicit SdlAudio(Options options);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int Play(const std::string& clip, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    // False once the voice ended, was stopped, is paused, or its channel went to another voice.
    bool IsPlaying(int voice) const override;

    // True when not even the dummy driver could be opened: every Play answers 0.
    bool Silent() const { return !opened_; }
    // The SDL audio driver in use ("dummy" after a fallback), empty when silent.
    std::string Driver() const;
    int MixingChannels() const { return static_cast<int>(channelVoice_.size()); }

  private:
    struct Pitched {
        std::vector<std::int16_t> samples;
        ChunkPtr chunk;  // plays `samples` in place; freed before them
    };

    bool Start(const std::string& driver);
    bool OpenMixer();
    Mix_Chunk* Original(const std::string& clip);
    Mix_Chunk* Chunk(const std::string& clip, float pitch);
    int FreeChannel();
    int ChannelOf(int voice) const;

    std::filesystem::path folder_;
    int frequency_;
    bool started_ = false;  // our reference on SDL's audio subsystem
    bool opened_ = false;   // Mix_OpenAudio succeeded
    int deviceChannels_ = 2;
    std::uint16_t deviceFormat_ = 0;
    std::unordered_map<std::string, ChunkPtr> originals_;  // null = missing, logged
    LruCache<Pitched> pitched_;
    std::vector<int> channelVoice_;              // the voice each mixing channel belongs to
    std::unordered_map<int, int> voiceChannel_;  // the channel of each live voice
    int nextVoice_ = 1;
    OnceLog log_;
};

}  // namespace cauldron::sdl
