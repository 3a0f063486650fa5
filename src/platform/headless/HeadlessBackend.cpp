/*
 * Hands over injected events oldest first, and lets the audio recorder read seconds_ through a
 * callback.
 */
#include "platform/headless/HeadlessBackend.h"

namespace cauldron {

HeadlessBackend::HeadlessBackend() : audio_([this] { return seconds_; }) {}

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    while (!pending_.empty()) {
        out.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
}

}  // namespace cauldron
