#pragma once

#include <SDL_mixer.h>

namespace cauldron::sdl {

// The SDL_mixer functions the game's sound uses. On the desktop the library is loaded when
// sound first starts rather than with the game: it brings some forty libraries of its own
// (fluidsynth, glib, jack, pulse, the codecs), about 5 ms of every start before main, and a
// headless run never plays a sound. The browser build has it linked in.
struct MixerApi {
    int (*OpenAudioDevice)(int frequency, Uint16 format, int channels, int chunkSize,
                           const char* device, int allowedChanges) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    int (*AllocateChannels)(int channels) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(Uint8* memory, Uint32 length) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*GroupAvailable)(int tag) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    void (*Pause)(int channel) = nullptr;
    void (*Resume)(int channel) = nullptr;
    int (*Playing)(int channel) = nullptr;
    int (*Paused)(int channel) = nullptr;
};

// Starts loading the library on a thread of its own, for a window that will play sound: it
// loads while the window opens. Main thread.
void PrepareMixer();

// The functions, loaded on the first call (waiting for PrepareMixer's load, if any); null when the
// library or one of them cannot be had (SDL_GetError says why), and the game then plays silently.
// Main thread.
const MixerApi* Mixer();

}  // namespace cauldron::sdl
