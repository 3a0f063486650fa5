/*
 * Starts two looping sources on the music channel, then compares the mix's music level with the
 * last applied one on every update and refreshes the sources only when it differs. Pause and
 * Resume act only when paused_ changes, so repeated calls do nothing.
 */
#include "core/WorkshopMusic.h"

#include "platform/AudioSource.h"
#include "platform/Platform.h"

namespace cauldron {

void WorkshopMusic::Start() {
    for (AudioSource* source : {music, ambience}) {
        if (source != nullptr) {
            source->channel = AudioSource::Channel::Music;
            source->loop = true;
            source->Play();
        }
    }
    appliedMusic_ = GetPlatform().mix.music;
    // Pause may have come before Start, and the Play calls above would override it; clearing the
    // flag lets Pause get past its early return and stop the loops.
    if (paused_) {
        paused_ = false;
        Pause();
    }
}

void WorkshopMusic::Update() {
    // A volume moved in the settings reaches the loops that already sound.
    const float now = GetPlatform().mix.music;
    if (now == appliedMusic_)
        return;
    appliedMusic_ = now;
    for (AudioSource* source : {music, ambience}) {
        if (source != nullptr)
            source->RefreshVolume();
    }
}

void WorkshopMusic::Pause() {
    if (paused_)
        return;
    paused_ = true;
    for (AudioSource* source : {music, ambience}) {
        if (source != nullptr)
            source->Pause();
    }
}

void WorkshopMusic::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    for (AudioSource* source : {music, ambience}) {
        if (source != nullptr)
            source->UnPause();
    }
}

}  // namespace cauldron
