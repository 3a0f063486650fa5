/*
 * Turns SDL controller events into named key events. Start brings up the controller subsystem;
 * Handle then opens and closes pads as they come and go, passes known buttons on by name, and
 * feeds the left stick through Axis, which reduces a continuous position to a held direction. That
 * held direction is kept per axis, not per pad.
 */
#include "platform/sdl/GamepadInput.h"

#include <algorithm>

namespace cauldron::sdl {

namespace {

// Past this the stick points somewhere; back under the lower one it is at rest again.
constexpr int kPressed = 16000;
constexpr int kReleased = 8000;

const char* ButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "PadA";
        case SDL_CONTROLLER_BUTTON_B:
            return "PadB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "PadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "PadRight";
        default:
            return nullptr;
    }
}

}  // namespace

GamepadInput::~GamepadInput() {
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    // Balances only a successful start, and comes after the pads are closed, since closing them
    // needs the subsystem running.
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::Start() {
    // A failed start leaves the flag false, so a later call tries again.
    if (started_)
        return;
    // Without it the game still plays by pointer and keys.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void GamepadInput::Key(const char* name, bool down, std::vector<InputEvent>& out) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = name;
    out.push_back(std::move(e));
}

void GamepadInput::Axis(int value, int axis, const char* negative, const char* positive,
                        std::vector<InputEvent>& out) {
    int& held = held_[static_cast<std::size_t>(axis)];
    // Between the two thresholds the old direction stands, so a stick trembling near one of them
    // does not repeat keys: 17000 presses, 12000 still holds, 7000 releases.
    const int now = value <= -kPressed            ? -1
                    : value >= kPressed           ? 1
                    : std::abs(value) < kReleased ? 0
                                                  : held;
    if (now == held)
        return;
    // The release goes out first, so a stick thrown from -20000 to 20000 between two events does
    // not hold both directions at once.
    if (held != 0)
        Key(held < 0 ? negative : positive, false, out);
    if (now != 0)
        Key(now < 0 ? negative : positive, true, out);
    held = now;
}

bool GamepadInput::Handle(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, for a removed one an instance id,
            // hence the different lookups.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                pads_.push_back(pad);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (gone != nullptr) {
                // Forgotten before it is closed, so that the destructor does not close it again.
                std::erase(pads_, gone);
                SDL_GameControllerClose(gone);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons without a name send no key but still count as handled.
            if (const char* name = ButtonName(event.cbutton.button))
                Key(name, event.type == SDL_CONTROLLERBUTTONDOWN, out);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Screen y grows downwards, as the stick's y does.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Axis(event.caxis.value, 0, "PadLeft", "PadRight", out);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Axis(event.caxis.value, 1, "PadUp", "PadDown", out);
            return true;
        default:
            return false;
    }
}

}  // namespace cauldron::sdl
