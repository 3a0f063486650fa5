#include "trade/BrewReach.h"

namespace cauldron {

std::int64_t BrewReach::Missing() const {
    const std::int64_t missing = SmallestBrew() - (laid + ingredients + potions);
    return missing > 0 ? missing : 0;
}

bool BrewReach::Stranded() const {
    if (brewUnderWay || Missing() == 0)
        return false;
    const auto affords = [this](std::int64_t units, std::int64_t purse) {
        if (units <= 0)
            return true;
        const std::int64_t cost = units == 1 ? cheapestOne : cheapestTwo;
        return cost >= 0 && purse >= cost;
    };
    // Every potion laid, the rest bought; or, with a potion short of a brew, that potion sold
    // and both bought.
    if (affords(Missing(), coins))
        return false;
    if (potions > 0 && affords(Missing() + potions, coins + potionsValue))
        return false;
    return true;
}

}  // namespace cauldron
