#pragma once

#include <cstdint>
#include <string>

namespace cauldron::sdl {

class SdlWindowBackend;

// Puts made-up input on SDL's event queue, shaped as a desktop or a phone delivers it, so that
// the window's handling of mouse, touch, keys and window changes can be driven without a person
// at the keyboard. Each call is false when SDL refuses the event; LastError() says why.
class SdlEventInjector {
  public:
    enum class Phase { Down, Move, Up };
    enum class Button { Left, Right };
    // Where a mouse event comes from: the mouse itself, or SDL's own copy of a touch.
    enum class Source { Mouse, Touch };
    enum class WindowChange { Close, Minimized, FocusLost };

    // The mouse at (x, y), window coordinates: moved, pressed or released.
    static bool Mouse(Phase phase, int x, int y, Button button = Button::Left,
                      Source source = Source::Mouse);
    // Finger `finger` at (x, y) given as shares (0..1) of the window's width and height.
    static bool Finger(Phase phase, std::int64_t finger, float x, float y);
    // A key by the name the game hears ("S", "Space", "Escape", "3"); `repeat` marks a press
    // the keyboard's auto-repeat made.
    static bool Key(bool down, const std::string& name, bool repeat = false);
    static bool Window(const SdlWindowBackend& backend, WindowChange change);
    static bool Quit();
    static std::string LastError();
};

}  // namespace cauldron::sdl
