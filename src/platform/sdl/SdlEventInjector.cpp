/*
 * Builds SDL events by hand and queues them, so they reach SdlWindowBackend::PollEvents by the
 * same route as real input. Each method fills a zeroed event and hands it to one helper that
 * stamps and pushes it. Nothing is handled at the time of the call: the effect shows when the
 * queue is next polled.
 */
#include "platform/sdl/SdlEventInjector.h"

#include <SDL.h>

#include "platform/sdl/SdlWindowBackend.h"

namespace cauldron::sdl {

namespace {

// SDL copies the event into its queue, so a local one is enough. SDL_PushEvent gives 1 when
// queued, 0 when an event filter drops it and a negative number on error; only 1 counts as
// success.
bool Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&event) == 1;
}

}  // namespace

bool SdlEventInjector::Mouse(Phase phase, int x, int y, Button button, Source source) {
    // PollEvents skips mouse events marked SDL_TOUCH_MOUSEID, so a Touch press is queued and
    // returns true, yet yields no pointer event.
    const Uint32 which = source == Source::Touch ? SDL_TOUCH_MOUSEID : 0;
    SDL_Event e{};
    // Motion and button data share the event's union, so a move fills only its own part and
    // ignores the button.
    if (phase == Phase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return Push(e);
    }
    e.type = phase == Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button == Button::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.state = phase == Phase::Down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool SdlEventInjector::Finger(Phase phase, std::int64_t finger, float x, float y) {
    SDL_Event e{};
    e.type = phase == Phase::Down ? SDL_FINGERDOWN
                                  : (phase == Phase::Move ? SDL_FINGERMOTION : SDL_FINGERUP);
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger);
    e.tfinger.x = x;
    e.tfinger.y = y;
    return Push(e);
}

bool SdlEventInjector::Key(bool down, const std::string& name, bool repeat) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) {
        // SDL's error is set here so that LastError() names the key that was refused.
        SDL_SetError("no key is named \"%s\"", name.c_str());
        return false;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return Push(e);
}

bool SdlEventInjector::Window(const SdlWindowBackend& backend, WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Only the notification is queued; the window itself is neither closed nor minimized.
    e.window.windowID = SDL_GetWindowID(backend.Window());
    switch (change) {
        case WindowChange::Close:
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
        case WindowChange::Minimized:
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case WindowChange::FocusLost:
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
    }
    return Push(e);
}

bool SdlEventInjector::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

std::string SdlEventInjector::LastError() {
    const char* error = SDL_GetError();
    return error != nullptr ? error : "";
}

}  // namespace cauldron::sdl
