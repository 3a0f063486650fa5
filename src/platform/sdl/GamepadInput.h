#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/InputEvent.h"

namespace cauldron::sdl {

// Gamepads through SDL's game controller API, heard as keys named "PadA", "PadB", "PadUp",
// "PadDown", "PadLeft" and "PadRight": the D-pad and the left stick move the focus, A taps, B
// goes back. Pads plugged in at any time are opened as SDL reports them.
class GamepadInput {
  public:
    GamepadInput() = default;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;
    ~GamepadInput();

    // Starts SDL's controller subsystem, once; it looks for devices, so the window calls it
    // after its first frame is shown rather than before.
    void Start();
    // Turns a controller event into key events; false for any other event.
    bool Handle(const SDL_Event& event, std::vector<InputEvent>& out);

  private:
    void Key(const char* name, bool down, std::vector<InputEvent>& out);
    // A stick's axis past the threshold holds a direction, until it comes back near the middle.
    void Axis(int value, int axis, const char* negative, const char* positive,
              std::vector<InputEvent>& out);

    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
    // Per stick axis (x, y): -1, 0 or 1, the direction held.
    std::array<int, 2> held_{0, 0};
};

}  // namespace cauldron::sdl
