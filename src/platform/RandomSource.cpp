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

namespace {

// A uniform draw from [0, range) out of the 32-bit engine by multiplying and keeping the high
// half, redrawing the few low halves that would favour some results (Lemire's method). It is
// what libstdc++'s uniform_int_distribution does with this engine, written out so that every
// standard library draws the same numbers from a seed: libc++ (the browser build's) maps them
// its own way, and a seeded run would then play differently there.
std::uint32_t Below(std::mt19937& engine, std::uint32_t range) {
    std::uint64_t product = std::uint64_t{engine()} * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = std::uint64_t{engine()} * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace

int RandomSource::Range(int min, int max) {
    if (max <= min)
        return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(engine_, span));
}

float RandomSource::Range(float min, float max) {
    if (max <= min)
        return min;
    // Draw on a lattice that includes both ends, so max itself can come up.
    constexpr std::uint32_t kSteps = 1u << 24;
    const float t = static_cast<float>(Below(engine_, kSteps + 1)) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}

}  // namespace cauldron
