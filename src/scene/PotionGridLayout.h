#pragma once

#include "platform/Component.h"
#include "platform/Vector.h"

namespace cauldron {

// Lays the potion entries of an achievement row out in lines of equal cells, as many to a line
// as `width` holds, and makes the row (the node `rowLevels` above this one) tall enough for all
// the lines, so a long collection wraps instead of running off the page. Hidden children (the
// entry template) take no cell.
class PotionGridLayout : public ComponentOf<PotionGridLayout> {
  public:
    Vector2 cell{270.0f, 240.0f};
    float spacing = 16.0f;
    float width = 848.0f;
    // The row's height without the grid (its title above, its reward strip below).
    float rowBase = 260.0f;
    int rowLevels = 3;

    void Update() override { Arrange(); }
    void Arrange();
};

}  // namespace cauldron
