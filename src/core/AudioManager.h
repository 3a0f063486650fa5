#pragma once

#include <string>
#include <vector>

#include "core/Sound.h"
#include "platform/Component.h"

namespace cauldron {

// Plays the game's short sound cues by name. Each sound gets an audio source of its own at
// start-up, so different cues overlap and a cue that still sounds starts over.
class AudioManager : public ComponentOf<AudioManager> {
  public:
    std::vector<Sound> sounds;
    // The registered registry; a second one removes itself.
    static AudioManager* instance;

    void Awake() override;
    void OnDestroy() override;

    void Play(const std::string& name);
    void Stop(const std::string& name);
    // Stores the volume in the sound's record; its source keeps the volume it started with.
    void Volume(const std::string& name, float volume);

  private:
    Sound* Find(const std::string& name);
};

// Plays a cue on the registry a component was wired to, or nothing when it has none (a
// component built alone in a test): the one place the panels and menus play their cues.
inline void PlayCue(AudioManager* registry, const std::string& cue) {
    if (registry != nullptr)
        registry->Play(cue);
}

}  // namespace cauldron
