#pragma once

#include <string>
#include <vector>

namespace cauldron {

struct Item;

// What a reward pays, in words, as the achievements book and the quest notice say it:
// "300$, 1 boil part, Toad Eye x2" (empty when it pays nothing). Repeated ingredients are
// counted together, in the order they first appear.
std::string RewardText(int coins, int boilParts, const std::vector<const Item*>& items);

}  // namespace cauldron
