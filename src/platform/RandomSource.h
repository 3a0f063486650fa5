#pragma once

#include <cstdint>
#include <random>

namespace cauldron {

// The game's random numbers. Seeded from the clock unless a seed is given (tests and scripted
// runs give one, so a run can be repeated).
class RandomSource {
  public:
    RandomSource();
    explicit RandomSource(std::uint32_t seed) { Seed(seed); }
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    void SeedFromClock();

    // An integer in [min, max): the upper bound excluded; min when the range is empty.
    int Range(int min, int max);
    // A float in [min, max]: both bounds included; min when max < min.
    float Range(float min, float max);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937 engine_;
};

}  // namespace cauldron
