/*
 * Records each play request twice: permanently in the history until that is cleared, and as a
 * voice that later calls change by id. Calls with an unknown id do nothing.
 */
#include "platform/headless/RecordingAudio.h"

namespace cauldron {

int RecordingAudio::Play(const std::string& clip, float volume, float pitch, bool loop) {
    const double now = clock_ ? clock_() : 0.0;
    history_.push_back({clip, volume, pitch, loop, now});
    // Ids start at 1 and are not reused after Stop.
    const int id = next_++;
    voices_[id] = Voice{clip, loop, false, now, volume};
    return id;
}

void RecordingAudio::Stop(int voice) {
    voices_.erase(voice);
}

void RecordingAudio::Pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = true;
}

void RecordingAudio::Resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = false;
}

void RecordingAudio::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = volume;
}

// Finished one-shots stay in voices_ until stopped; only their age, which keeps growing during a
// pause, makes them count as silent.
bool RecordingAudio::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused)
        return false;
    if (it->second.loop)
        return true;
    const double now = clock_ ? clock_() : 0.0;
    return now - it->second.started < oneShotSeconds;
}

}  // namespace cauldron
