#pragma once

#include <vector>

#include "platform/AudioOutput.h"
#include "platform/Canvas.h"
#include "platform/InputEvent.h"

namespace cauldron {

// What a backend supplies to the frame loop: input, a canvas, a sound device and a clock.
class Backend {
  public:
    virtual ~Backend() = default;
    // Appends what happened since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // The canvas to draw on, or null when this run draws nothing.
    virtual Canvas* GetCanvas() = 0;
    virtual AudioOutput& Audio() = 0;
    // Seconds since the backend started, on the backend's own clock.
    virtual double Seconds() = 0;
    // Ends the frame: a window waits for the display (vsync); a headless run steps its clock by
    // `frameSeconds`.
    virtual void EndFrame(double frameSeconds) = 0;
    // True when frames follow real time (a window); false when they run as fast as they can.
    virtual bool RealTime() const = 0;
    // True where the game has a desktop window that can fill the screen.
    virtual bool CanFullscreen() const { return false; }
    // Fills the screen or goes back to a window; nothing where CanFullscreen is false. The
    // display may refuse: see TakeFullscreenRefusal.
    virtual void SetFullscreen(bool /*on*/) {}
    // True once after the display refused a fullscreen asked for; the window is then back as
    // it was.
    virtual bool TakeFullscreenRefusal() { return false; }
    // True where the player's setting decides whether the game fills the screen, from one start
    // to the next. A browser page goes fullscreen only from a tap, is left through the browser's
    // own controls, and starts in its tab after a reload: there the setting follows what the
    // page reports (GameSession::FullscreenShown) and a saved "on" is not applied at start.
    virtual bool FullscreenFollowsSetting() const { return true; }
};

}  // namespace cauldron
