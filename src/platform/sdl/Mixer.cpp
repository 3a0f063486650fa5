#include "platform/sdl/Mixer.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <future>
#include <system_error>
#endif

namespace cauldron::sdl {

namespace {

#ifdef __EMSCRIPTEN__
MixerApi Linked() {
    MixerApi api;
    api.OpenAudioDevice = &Mix_OpenAudioDevice;
    api.CloseAudio = &Mix_CloseAudio;
    api.QuerySpec = &Mix_QuerySpec;
    api.AllocateChannels = &Mix_AllocateChannels;
    api.HaltChannel = &Mix_HaltChannel;
    api.LoadWAV_RW = &Mix_LoadWAV_RW;
    api.QuickLoad_RAW = &Mix_QuickLoad_RAW;
    api.FreeChunk = &Mix_FreeChunk;
    api.GroupAvailable = &Mix_GroupAvailable;
    api.Volume = &Mix_Volume;
    api.PlayChannelTimed = &Mix_PlayChannelTimed;
    api.Pause = &Mix_Pause;
    api.Resume = &Mix_Resume;
    api.Playing = &Mix_Playing;
    api.Paused = &Mix_Paused;
    return api;
}
#else
// The library of the SDL_mixer the game was built against (its major version's name).
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Lazily bound, as a library linked in would be: binding all of its forty libraries' symbols
// at once costs a third more.
void* Open() {
    return dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
}

struct Preload {
    bool started = false;
    std::future<void*> library;
};

Preload& Preloaded() {
    static Preload preload;
    return preload;
}

template <typename Function>
bool Find(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    return out != nullptr;
}

bool Load(MixerApi& api) {
    // Kept loaded for the rest of the run: sounds may be freed as late as the process's end.
    Preload& preload = Preloaded();
    void* library = preload.library.valid() ? preload.library.get() : Open();
    if (library == nullptr) {
        const char* why = dlerror();
        SDL_SetError("cannot load %s: %s", kLibrary, why != nullptr ? why : "not found");
        return false;
    }
    const bool all =
        Find(library, "Mix_OpenAudioDevice", api.OpenAudioDevice) &&
        Find(library, "Mix_CloseAudio", api.CloseAudio) &&
        Find(library, "Mix_QuerySpec", api.QuerySpec) &&
        Find(library, "Mix_AllocateChannels", api.AllocateChannels) &&
        Find(library, "Mix_HaltChannel", api.HaltChannel) &&
        Find(library, "Mix_LoadWAV_RW", api.LoadWAV_RW) &&
        Find(library, "Mix_QuickLoad_RAW", api.QuickLoad_RAW) &&
        Find(library, "Mix_FreeChunk", api.FreeChunk) &&
        Find(library, "Mix_GroupAvailable", api.GroupAvailable) &&
        Find(library, "Mix_Volume", api.Volume) &&
        Find(library, "Mix_PlayChannelTimed", api.PlayChannelTimed) &&
        Find(library, "Mix_Pause", api.Pause) && Find(library, "Mix_Resume", api.Resume) &&
        Find(library, "Mix_Playing", api.Playing) && Find(library, "Mix_Paused", api.Paused);
    if (!all) {
        SDL_SetError("%s lacks a function the game needs", kLibrary);
        dlclose(library);
    }
    return all;
}
#endif

}  // namespace

void PrepareMixer() {
#ifndef __EMSCRIPTEN__
    Preload& preload = Preloaded();
    if (preload.started)
        return;
    preload.started = true;
    try {
        preload.library = std::async(std::launch::async, Open);
    } catch (const std::system_error&) {
        // No thread to be had: the first sound loads it.
    }
#endif
}

const MixerApi* Mixer() {
#ifdef __EMSCRIPTEN__
    static const MixerApi api = Linked();
    return &api;
#else
    static MixerApi api;
    static const bool loaded = Load(api);
    return loaded ? &api : nullptr;
#endif
}

}  // namespace cauldron::sdl
