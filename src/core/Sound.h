#pragma once

#include <string>

namespace cauldron {

class AudioSource;

// One named sound of the registry: its clip and how it plays, and the audio source made for it
// at start-up.
struct Sound {
    std::string name;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    AudioSource* source = nullptr;
};

}  // namespace cauldron
