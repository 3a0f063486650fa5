/*
 * Clamps the fill share into 0..1, so 1.3 is stored as 1.
 */
#include "platform/Image.h"

#include <algorithm>

namespace cauldron {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace cauldron
