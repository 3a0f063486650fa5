/*
 * Takes the smaller axis ratio so that the whole canvas fits: 1000x500 into 2000x2000 gives scale
 * 2 and offset (0, 500).
 */
#include "platform/Letterbox.h"

#include <algorithm>

namespace cauldron {

Letterbox Letterbox::Fit(Vector2 canvas, Vector2 output) {
    Letterbox box;
    if (canvas.x <= 0.0f || canvas.y <= 0.0f || output.x <= 0.0f || output.y <= 0.0f)
        return box;
    box.scale = std::min(output.x / canvas.x, output.y / canvas.y);
    box.offset = {(output.x - canvas.x * box.scale) * 0.5f,
                  (output.y - canvas.y * box.scale) * 0.5f};
    return box;
}

}  // namespace cauldron
