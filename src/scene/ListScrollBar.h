#pragma once

#include "platform/Component.h"

namespace cauldron {

class Node;
class ScrollView;
class Slider;

// An upright bar beside a long list: its handle shows where the view stands in the list and how
// much of it the view holds, and dragging it (or tapping the bar) takes the list there at once,
// so that a player with thousands of potions need not flick through all of them. The bar's
// node holds a vertical Slider (1 at the top of the list, 0 at its end); `track` and `handle`
// are its pictures, hidden with the bar's finger while the whole list fits in the view.
class ListScrollBar : public ComponentOf<ListScrollBar> {
  public:
    ScrollView* list = nullptr;
    Node* track = nullptr;
    Node* handle = nullptr;
    // The handle never gets shorter than this, in canvas pixels.
    float minHandle = 96.0f;

    void Start() override;
    void Update() override;

  private:
    void OnValueChanged(float value);
    Slider* slider_ = nullptr;
    // The value set from the list's scrolling, so that it does not scroll the list again.
    bool following_ = false;
};

}  // namespace cauldron
