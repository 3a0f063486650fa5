/*
 * Turns a cue's name into playback: start-up gives each sound record a source on this node, and
 * later calls search the records by name and act on that source. An unknown name does nothing.
 */
#include "core/AudioManager.h"

#include "platform/AudioSource.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace cauldron {

AudioManager* AudioManager::instance = nullptr;

void AudioManager::Awake() {
    if (instance != nullptr && instance != this) {
        // A duplicate leaves before it adds sources; as it never became `instance`, its OnDestroy
        // leaves the registered one alone.
        GetScene().Destroy(GetNode());
        return;
    }
    instance = this;
    for (Sound& s : sounds) {
        auto& source = GetNode().AddComponent<AudioSource>();
        source.clip = s.clip;
        source.volume = s.volume;
        source.pitch = s.pitch;
        s.source = &source;
    }
}

void AudioManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

// The first match wins, so a later record with the same name is never reached.
Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    if (Sound* s = Find(name); s != nullptr && s->source != nullptr)
        s->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* s = Find(name); s != nullptr && s->source != nullptr)
        s->source->Stop();
}

void AudioManager::Volume(const std::string& name, float volume) {
    if (Sound* s = Find(name))
        s->volume = volume;
}

}  // namespace cauldron
