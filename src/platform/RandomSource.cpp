#include "platform/RandomSource.h"

#include <chrono>

namespace cauldron {

RandomSource::RandomSource() {
    SeedFromClock();
}

void RandomSource::SeedFromClock() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

int RandomSource::Range(int min, int max) {
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine_);
}

float RandomSource::Range(float min, float max) {
    if (max <= min)
        return min;
    // Draw on a lattice that includes both ends, so max itself can come up.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    const float t = static_cast<float>(d(engine_)) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}

}  // namespace cauldron
