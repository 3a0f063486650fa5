#pragma once

#include <deque>
#include <vector>

#include "platform/Backend.h"
#include "platform/headless/RecordingAudio.h"

namespace cauldron {

// The backend of tests and scripted runs: no window, a clock that moves only when a frame ends
// (by exactly the frame's length), sounds recorded instead of played, input that the run
// injects. It can draw on a canvas handed to it (a software bitmap) for screenshots.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend();

    void PollEvents(std::vector<InputEvent>& out) override;
    Canvas* GetCanvas() override { return canvas_; }
    AudioOutput& Audio() override { return audio_; }
    double Seconds() override { return seconds_; }
    void EndFrame(double frameSeconds) override { seconds_ += frameSeconds; }
    bool RealTime() const override { return false; }

    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    void Inject(InputEvent event) { pending_.push_back(std::move(event)); }
    RecordingAudio& Recorder() { return audio_; }

  private:
    double seconds_ = 0.0;
    Canvas* canvas_ = nullptr;
    std::deque<InputEvent> pending_;
    RecordingAudio audio_;
};

}  // namespace cauldron
