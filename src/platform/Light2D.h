#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace cauldron {

// A soft glow of light around its node, added over the world (the fire's glow on the wall).
class Light2D : public ComponentOf<Light2D> {
  public:
    Color color = Color::White();
    float intensity = 1.0f;
    float radius = 2.0f;  // world units
    int sortingOrder = 100;
};

}  // namespace cauldron
