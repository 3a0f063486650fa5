#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cauldron {

struct Character;
struct FinalResultFormula;
struct Item;

// One potion a task asks for: a recipe's potion of at least a quality (0 takes any).
struct Requierment {
    FinalResultFormula* RequiredPotion = nullptr;
    std::int32_t RequirementLevel = 0;
    // Set by the requirement check while a potion of the potion panel is given to it.
    bool ThereIsInInventory = false;
};

// One ingredient a task pays. Completing the task gives one unit per entry; the authored
// amount is kept for the record and not used.
struct Reward {
    Item* RewardItem = nullptr;
    std::int32_t RewardAmount = 1;
};

// One quest of a character, authored and read-only while the game runs.
struct Task {
    std::vector<Requierment> TaskRequirements;
    std::vector<Reward> TaskRewards;
    // 0 or less pays none.
    std::int32_t BoilParts = 0;
    std::string NameOfTask;
    std::int32_t CoinReward = 0;
    // The character that completing the task adds to the roster; null for none.
    Character* CharacterToOpen = nullptr;
    // Minutes the character waits after this task before giving the next one.
    double TaskDelayInMinutes = 0.0;
};

}  // namespace cauldron
