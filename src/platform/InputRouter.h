#pragma once

#include "platform/InputEvent.h"
#include "platform/Letterbox.h"
#include "platform/PointerEventData.h"

namespace cauldron {

class Scene;
class Node;
class Button;
class ScrollView;
class SpriteRenderer;

// Turns pointer events into what the scene understands: a tap released on the button it went
// down on clicks it; a pointer that moves far enough drags the scroll view under it; a tap on
// the world (where no user interface took it) goes to the topmost tappable sprite; a slider
// pressed follows the pointer until it is released; a wheel
// turned over a scroll view scrolls it. One tap does one thing: a tap is lost when a panel
// opened or closed where it came down or went up while the finger was down, or shortly before
// it came down (TapTargets).
class InputRouter {
  public:
    // Canvas pixels a pointer must move before a press becomes a drag.
    float dragThreshold = 18.0f;

    // `fit` maps output pixels back to the canvas.
    void Handle(Scene& scene, const InputEvent& event, const Letterbox& fit);

    // The topmost user-interface node under a canvas point that takes taps, or null.
    static Node* HitUi(const Scene& scene, Vector2 canvasPoint);
    // The topmost tappable sprite under a canvas point, or null.
    static SpriteRenderer* HitWorld(const Scene& scene, Vector2 canvasPoint);

  private:
    void Down(Scene& scene, Vector2 p);
    void Move(Scene& scene, Vector2 p);
    void Up(Scene& scene, Vector2 p);
    static void Wheel(Scene& scene, Vector2 p, Vector2 steps);
    // Nodes are held between events only as long as they are still in the tree: a node
    // destroyed while the pointer is down simply loses the tap.
    static bool Alive(const Scene& scene, const Node* node);
    ScrollView* Scroll(const Scene& scene) const;
    void SlideTo(const Scene& scene, Vector2 p);

    bool down_ = false;
    bool dragging_ = false;
    bool tapCancelled_ = false;
    double pressedAt_ = 0.0;   // real time of the press
    Node* pressed_ = nullptr;  // the UI node hit at the press
    Node* sprite_ = nullptr;   // the world node hit at the press
    Node* slider_ = nullptr;   // the slider's node held since the press
    PointerEventData data_;
    Vector2 last_;
};

}  // namespace cauldron
