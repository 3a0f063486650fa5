#pragma once

#include <string>

#include "platform/Vector.h"

namespace cauldron {

// One thing the player or the system did since the last frame, as a backend reports it.
struct InputEvent {
    enum class Kind {
        PointerDown,  // a mouse button or a finger went down at `position`
        PointerMove,  // it moved to `position` (reported only while down)
        PointerUp,    // it was released at `position`
        Wheel,        // a mouse wheel or a two-finger swipe turned by `wheel` over `position`
        KeyDown,      // `key` went down
        KeyUp,        // `key` was released
        Background,   // the app went to the background (or the window was minimised)
        Foreground,   // it is in front of the player again (the window has the focus back)
        Quit,         // the window was closed or the process asked to quit
    };
    Kind kind = Kind::PointerMove;
    Vector2 position;  // output pixels
    std::string key;   // key name: "S", "K", "Space", "Escape", ...
    // Wheel steps: y > 0 turned away from the player (towards the top of a list), x > 0 right.
    Vector2 wheel;
};

}  // namespace cauldron
