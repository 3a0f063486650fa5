#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace cauldron {

struct FinalResultFormula;
struct Item;

// What taking an achievement's reward pays, once.
struct AchivementReward {
    // One unit of each entry goes to the ingredient panel; an ingredient may repeat.
    std::vector<Item*> RewardItem;
    // 0 or less gives none.
    std::int32_t BoilPartsAmount = 0;
    std::int32_t Coins = 0;
};

// A named collection of recipes; once every one of them is known the reward can be taken.
// Authored records live for the whole run; the save restores `IsRewarded` by name.
//
// A taken reward is also marked in the preference store, beside the coins it paid, under
// kRewardedKey (the names, one a line): a save that is lost or set aside as unreadable takes
// the marks along, while the coins stay, and a mark in either place counts, so a reward is
// never paid twice. Resetting all progress (a new game's) clears the marks with the rest.
struct Achivement {
    static constexpr const char* kRewardedKey = "AchievementsRewarded";

    std::string AchivementName;
    Color ColorOfName = Color::Black();
    // The recipes to collect, in display order. Empty: complete from the start.
    std::vector<FinalResultFormula*> PotionsInAchivement;
    AchivementReward Reward;
    bool IsRewarded = false;
};

}  // namespace cauldron
