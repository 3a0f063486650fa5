/*
 * Plays clips by name through SDL_mixer and answers with voice numbers that stay unambiguous when
 * a mixing channel is reused. Construction opens the mixer on the chosen driver, or failing that
 * on the dummy one, and the rest depends on opened_. Play turns a clip and a pitch into a chunk,
 * finds or adds a channel, starts it and records the pair in channelVoice_ and voiceChannel_. The
 * other controls go through ChannelOf, so a voice that lost its channel affects nothing. Originals
 * stay loaded until destruction, while pitched copies compete for a byte budget.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "platform/sdl/AssetPath.h"
#include "platform/sdl/Mixer.h"
#include "platform/sdl/PitchResampler.h"

namespace cauldron::sdl {

namespace {

// Pitched copies of clips; random pitches of short effects come to a few hundred kilobytes.
constexpr std::size_t kPitchedBudgetBytes = std::size_t{32} << 20;

int MixVolume(float volume) {
    // The clamp matters because Mix_Volume takes a negative value as a query and changes nothing.
    // With MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.5 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(Options options)
    : folder_(options.assets / "sounds"),
      frequency_(options.frequency),
      pitched_(kPitchedBudgetBytes) {
    if (!Start(options.driver)) {
        // Copied now, since the second Start may overwrite SDL's error text.
        const std::string reason = SDL_GetError();
        if (!started_) {
            // SDL could not start any driver; make it start the dummy one.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        }
        if (Start("dummy")) {
            log_.Warn("no sound device (" + reason + "): the game plays silently");
        } else {
            log_.Warn("no sound at all (" + reason + "): the game plays silently");
        }
    }
    if (opened_) {
        const int channels =
            Mixer()->AllocateChannels(std::clamp(options.mixingChannels, 1, kMaxMixingChannels));
        // Sized by what SDL_mixer really allocated; 0 marks a channel no voice has used yet.
        channelVoice_.assign(static_cast<std::size_t>(channels), 0);
    }
}

SdlAudio::~SdlAudio() {
    if (opened_)
        Mixer()->HaltChannel(-1);
    // Chunks are freed while the mixer is still open, and only then are the device and the
    // subsystem closed.
    pitched_.Clear();
    originals_.clear();
    if (opened_)
        Mixer()->CloseAudio();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Can be called again after a failure: started_ keeps the subsystem from being counted twice, so
// one SDL_QuitSubSystem balances it. An empty driver accepts whichever one SDL picked.
bool SdlAudio::Start(const std::string& driver) {
    if (!started_) {
        started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started_)
            return false;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    if (!driver.empty() && (current == nullptr || driver != current)) {
        // SDL_AudioInit swaps the driver under the subsystem SDL_InitSubSystem started.
        if (SDL_AudioInit(driver.c_str()) != 0)
            return false;
    } else if (current == nullptr) {
        return false;
    }
    return OpenMixer();
}

bool SdlAudio::OpenMixer() {
    const MixerApi* mix = Mixer();
    if (mix == nullptr)
        return false;  // SDL_GetError says why
    const int flags = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    for (int frequency : {frequency_, 22050}) {
        if (mix->OpenAudioDevice(frequency, AUDIO_S16SYS, 2, 1024, nullptr, flags) == 0) {
            int freq = 0;
            int channels = 0;
            Uint16 format = 0;
            // The flags let the device differ from the request, so its real channel count is read
            // back; Chunk passes it to the resampler.
            mix->QuerySpec(&freq, &format, &channels);
            deviceFormat_ = format;
            deviceChannels_ = channels;
            opened_ = true;
            return true;
        }
    }
    return false;
}

std::string SdlAudio::Driver() const {
    if (!opened_)
        return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

Mix_Chunk* SdlAudio::Original(const std::string& clip) {
    if (auto it = originals_.find(clip); it != originals_.end())
        return it->second.get();
    ChunkPtr chunk;
    if (const auto path = AssetPath::Resolve(folder_, clip)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*path, ec)) {
            log_.Warn("sound file missing: " + path->string());
        } else {
            chunk.reset(Mixer()->LoadWAV_RW(SDL_RWFromFile(path->string().c_str(), "rb"), 1));
            if (!chunk) {
                // The null chunk is cached below as well, so a bad clip is neither looked up on
                // disk nor logged again on later plays.
                log_.Warn("cannot load sound " + path->string() + ": " + SDL_GetError());
            } else if (chunk->allocated != 0 && chunk->alen > 0) {
                // SDL_mixer converts a sound to the device's format in a buffer sized for the
                // widest step of the conversion, often several times the result (a mono 22 kHz
                // music loop keeps 11 MB for 3 MB of samples): give the rest back.
                if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen))
                    chunk->abuf = static_cast<Uint8*>(fitted);
            }
        }
    } else {
        log_.Warn("sound \"" + clip + "\" names no file under the sounds folder");
    }
    Mix_Chunk* raw = chunk.get();
    originals_.emplace(clip, std::move(chunk));
    return raw;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip, float pitch) {
    Mix_Chunk* original = Original(clip);
    if (original == nullptr)
        return nullptr;
    // Rounding to hundredths limits how many copies a random pitch can create: 1.004 becomes 100
    // and plays the original, 1.236 becomes 124 and is kept as "clip@124".
    const float rounded = std::round(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f) / 100.0f;
    const int hundredths = static_cast<int>(std::lround(rounded * 100.0f));
    if (hundredths == 100)
        return original;
    if (deviceFormat_ != AUDIO_S16SYS) {
        log_.Warn("the sound device does not take 16-bit samples: pitch is ignored");
        return original;
    }
    const std::string key = clip + '@' + std::to_string(hundredths);
    if (Pitched* hit = pitched_.Find(key))
        return hit->chunk.get();

    std::vector<std::int16_t> source(original->alen / sizeof(std::int16_t));
    std::memcpy(source.data(), original->abuf, source.size() * sizeof(std::int16_t));
    Pitched p;
    p.samples = PitchResampler::Resample(source, deviceChannels_, rounded);
    if (p.samples.empty())
        return original;
    // QuickLoad_RAW points at the samples without copying them, so they must live as long as the
    // chunk. Moving the vector into the cache keeps its buffer, and the pointer with it.
    p.chunk.reset(
        Mixer()->QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()),
                               static_cast<Uint32>(p.samples.size() * sizeof(std::int16_t))));
    if (!p.chunk)
        return original;
    const std::size_t bytes = p.samples.size() * sizeof(std::int16_t);
    // Evicting a chunk that is still playing is safe: Mix_FreeChunk stops it first.
    return pitched_.Insert(key, std::move(p), bytes).chunk.get();
}

int SdlAudio::FreeChannel() {
    int channel = Mixer()->GroupAvailable(-1);
    if (channel >= 0)
        return channel;
    const int have = static_cast<int>(channelVoice_.size());
    if (have >= kMaxMixingChannels)
        return -1;
    // Doubles up to the cap, for example 32, 64, 128, 256, or 100, 200, 256. channelVoice_ grows
    // in step because Play indexes it by channel.
    const int grown = Mixer()->AllocateChannels(std::min(have * 2, kMaxMixingChannels));
    channelVoice_.resize(static_cast<std::size_t>(grown), 0);
    return Mixer()->GroupAvailable(-1);
}

int SdlAudio::Play(const std::string& clip, float volume, float pitch, bool loop) {
    if (!opened_)
        return 0;
    Mix_Chunk* chunk = Chunk(clip, pitch);
    if (chunk == nullptr)
        return 0;
    const int channel = FreeChannel();
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) {
        log_.Warn("all " + std::to_string(channelVoice_.size()) +
                  " sound channels are busy: sounds are dropped");
        return 0;
    }
    // The volume goes on before the sound starts, so its first block is not mixed too loud.
    Mixer()->Volume(channel, MixVolume(volume));
    // A loop count of -1 repeats until halted, and the last -1 sets no time limit. On failure the
    // tables are untouched.
    if (Mixer()->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0)
        return 0;
    const int voice = nextVoice_;
    // Wraps to 1, not 0, because 0 is what Play returns when nothing was started.
    nextVoice_ = nextVoice_ == INT32_MAX ? 1 : nextVoice_ + 1;
    int& owner = channelVoice_[static_cast<std::size_t>(channel)];
    // The previous voice's entry goes only when its channel is reused, so voiceChannel_ holds at
    // most one entry per channel.
    if (owner != 0)
        voiceChannel_.erase(owner);
    owner = voice;
    voiceChannel_[voice] = channel;
    return voice;
}

// Gives -1 for 0, unknown and replaced voices. With no open mixer no voice is ever recorded, so
// the callers below do not reach Mixer().
int SdlAudio::ChannelOf(int voice) const {
    const auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end())
        return -1;
    return channelVoice_[static_cast<std::size_t>(it->second)] == voice ? it->second : -1;
}

void SdlAudio::Stop(int voice) {
    // A voice that already ended may still own its channel; halting an idle channel does nothing.
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mixer()->HaltChannel(channel);
}

void SdlAudio::Pause(int voice) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mixer()->Pause(channel);
}

void SdlAudio::Resume(int voice) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mixer()->Resume(channel);
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mixer()->Volume(channel, MixVolume(volume));
}

bool SdlAudio::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
    // SDL_mixer counts a paused channel as playing, hence the separate Paused test.
    return channel >= 0 && Mixer()->Playing(channel) != 0 && Mixer()->Paused(channel) == 0;
}

}  // namespace cauldron::sdl
