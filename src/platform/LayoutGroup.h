#pragma once

#include "platform/Component.h"

namespace cauldron {

// Lines up the shown children of its node in a row or a column, each at its own size, and
// grows the node to hold them (a list's content under a scroll view). Runs every frame, so rows
// added, removed or hidden take their places at once.
class LayoutGroup : public ComponentOf<LayoutGroup> {
  public:
    enum class Direction { Horizontal, Vertical };
    Direction direction = Direction::Horizontal;
    float spacing = 16.0f;
    float padding = 16.0f;
    // Whether the node is resized along the direction to fit its children.
    bool fitContent = true;
    // Room kept before the first shown child and after the last, along the direction: a list
    // that makes rows only for what is in view keeps the others' places with them.
    float leading = 0.0f;
    float trailing = 0.0f;

    void Update() override { Arrange(); }
    void Arrange();
};

}  // namespace cauldron
