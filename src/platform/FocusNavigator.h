#pragma once

#include <cstddef>
#include <vector>

#include "platform/Rect.h"

namespace cauldron {

class Keyboard;
class Node;
class Scene;
class ScrollView;

// Plays the game without a pointer: a visible focus on one of the things a tap reaches (a
// button, a slider, a tappable sprite such as a bubble), moved by the arrow keys, Tab and a
// gamepad's D-pad or stick, and tapped by Enter, Space or the pad's A. Only what a tap would
// reach at its middle takes the focus, so it never rests on something hidden or behind an open
// menu; a row scrolled out of its list comes into view as the focus reaches it. A press of
// the pointer hides the focus until the next key.
class FocusNavigator {
  public:
    // One thing that can take the focus.
    struct Target {
        enum class Kind { Button, Slider, Sprite };
        Node* node = nullptr;
        Kind kind = Kind::Button;
        Rect rect;                     // canvas pixels, where it is drawn (or would be, scrolled)
        ScrollView* scroll = nullptr;  // the list that must scroll to show it, if any
    };

    // Reads this frame's keys; runs before the scene's update, so that a tap it makes is
    // handled in the same frame as a pointer's would be.
    void Update(Scene& scene);
    // After the scene's update: what had the focus may have gone or been covered by a menu
    // that opened. The ring then hides, and the next key puts the focus on what is nearest to
    // where it was (rather than on whatever is near at that instant, which may be about to go
    // too).
    void Follow(const Scene& scene);
    // A pointer went down: the focus hides, and shows again where it was at the next key.
    void PointerUsed() { shown_ = false; }

    bool Shown() const { return shown_ && !lost_ && focused_ != nullptr; }
    Node* Focused() const { return focused_; }
    // The focused thing's rectangle on the canvas as it is now (a bubble rises); empty while
    // the focus is hidden or what had it is gone.
    Rect Ring(const Scene& scene);

    // Everything that can take the focus now, in reading order: rows from the top, each from
    // the left.
    static std::vector<Target> Targets(const Scene& scene);

  private:
    enum class Move { None, Up, Down, Left, Right, Next, Previous };
    static Move MoveAsked(const Keyboard& keys);
    static bool TapAsked(const Keyboard& keys);
    // The index of the target the focus moves to from `from` in `move`, or `from` itself.
    static std::size_t Step(const std::vector<Target>& targets, std::size_t from, Move move);
    // Moves the focus to the target, scrolling its list to show it when asked.
    void Focus(const Target& target, bool scroll = true);
    // The index of the focused target, or of the one nearest to where the focus was.
    std::size_t Current(const std::vector<Target>& targets) const;
    static void Tap(const Target& target);
    static void ScrollIntoView(const Target& target);

    Node* focused_ = nullptr;
    Rect rect_;
    bool shown_ = false;
    bool lost_ = false;
};

}  // namespace cauldron
