#include "core/ReadableInk.h"

#include <algorithm>
#include <cmath>

namespace cauldron {

namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

float ReadableInk::Luminance(const Color& color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float ReadableInk::Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a) + 0.05f;
    const float lb = Luminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}

Color ReadableInk::On(const Color& ink, const Color& paper, float ratio) {
    if (Contrast(ink, paper) >= ratio)
        return ink;
    // Contrast grows as the ink darkens below a light paper: halve the scale's range until the
    // least darkening that reads is found (black reads on any paper light enough for body text).
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (Contrast(Scaled(ink, mid), paper) >= ratio) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return Scaled(ink, lo);
}

}  // namespace cauldron
