/*
 * Keeps a slider's value in range and converts it to and from a fraction of that range.
 */
#include "platform/Slider.h"

#include <algorithm>

namespace cauldron {

void Slider::SetValue(float value) {
    // Sorting the bounds keeps std::clamp valid when minValue exceeds maxValue.
    const float clamped =
        std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (clamped == value_)
        return;
    value_ = clamped;
    onValueChanged.Raise(value_);
}

void Slider::SetFromFraction(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

float Slider::Fraction() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

}  // namespace cauldron
