/*
 * Tests taps against a circle around the node's world position.
 */
#include "platform/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace cauldron {

bool SpriteRenderer::HitTest(Vector2 worldPoint) const {
    if (!Tappable())
        return false;
    const Vector3 c = GetNode().WorldPosition();
    const Vector3 s = GetNode().WorldScale();
    // The larger axis scale sets the radius, so scale (2, -3) triples it; fabs keeps mirrored
    // nodes tappable.
    const float radius = tapRadius * std::max(std::fabs(s.x), std::fabs(s.y));
    const float dx = worldPoint.x - c.x;
    const float dy = worldPoint.y - c.y;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace cauldron
