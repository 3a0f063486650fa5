#pragma once

#include <filesystem>

#include "platform/DebugLog.h"
#include "platform/GameClock.h"
#include "platform/Keyboard.h"
#include "platform/RandomSource.h"

namespace cauldron {

class AudioOutput;
class Canvas;
class PreferenceStore;
class DateTimeSource;
class FileCommit;
class AdService;

// The services the game reaches the machine through, handed to the scene by whoever runs it
// (the app, or a test harness). The pointed-to services outlive the scene.
class Platform {
  public:
    GameClock clock;
    RandomSource random;
    // Random numbers for looks only (particles), kept apart so effects never shift the game's.
    RandomSource effectsRandom{0x5eed};
    Keyboard keyboard;
    DebugLog log;

    PreferenceStore* prefs = nullptr;
    // Carries the settings' and the save's new contents to disk together, once a frame.
    FileCommit* commit = nullptr;
    DateTimeSource* dates = nullptr;
    AudioOutput* audio = nullptr;
    // The canvas of this run, for screen captures; null when nothing is drawn.
    Canvas* canvas = nullptr;
    AdService* ads = nullptr;

    // The finger (or the mouse button) as the game last saw it: whether it is down, and the
    // real time it last went down or up, for what must wait for a quiet moment.
    struct Pointer {
        bool held = false;
        double lastChange = -1.0e9;
    } pointer;

    // Set by the game when the player chose to quit: whoever runs the scene ends the run after
    // this frame, as if the window had been closed.
    bool quitRequested = false;

    // The player's volumes, as factors on every source's own volume by the channel it plays on
    // (AudioSource::channel), taken when a source starts or refreshes.
    struct AudioMix {
        float effects = 1.0f;
        float music = 1.0f;
    } mix;

    // How the player asked the screen to behave, as the settings set it: the factor on every
    // text's size, and reduced motion (fewer particles, gentler waves; the components that
    // animate on their own read it too). `systemPrefersReducedMotion` is what the desktop or
    // the browser asked for at start, followed until the player chooses.
    struct Presentation {
        float textScale = 1.0f;
        bool reducedMotion = false;
        bool systemPrefersReducedMotion = false;
    } presentation;

    // Where saves and settings live.
    std::filesystem::path dataFolder;
    // Where pictures, sounds and authored data are read from.
    std::filesystem::path assetsFolder;
    std::filesystem::path contentFolder;
};

}  // namespace cauldron
