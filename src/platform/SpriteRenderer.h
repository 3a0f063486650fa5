#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Picture.h"
#include "platform/Vector.h"

namespace cauldron {

// A picture in the world, centred on its node, `size` world units large before the node's
// scale. With a tap area it can be tapped: a tap released on it raises `onTap`.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
  public:
    Picture picture;
    Color color = Color::White();
    Vector2 size{1.0f, 1.0f};
    // Higher draws later (on top); ties keep tree order.
    int sortingOrder = 0;
    bool flipX = false;
    bool additive = false;

    // Tap area: a circle of this radius in world units around the node (0 = not tappable).
    float tapRadius = 0.0f;
    Event<> onTap;

    bool Tappable() const { return tapRadius > 0.0f; }
    // Whether a world point falls in the tap area.
    bool HitTest(Vector2 worldPoint) const;
};

}  // namespace cauldron
