/*
 * Intersects rectangles using the larger of the near edges and the smaller of the far ones.
 */
#include "platform/Rect.h"

#include <algorithm>

namespace cauldron {

Rect Rect::Intersect(const Rect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float right = std::min(x + w, o.x + o.w);
    const float bottom = std::min(y + h, o.y + o.h);
    // Touching is not overlapping: spans 0 to 10 and 10 to 20 give left = right = 10.
    if (right <= left || bottom <= top)
        return {left, top, 0.0f, 0.0f};
    return {left, top, right - left, bottom - top};
}

}  // namespace cauldron
