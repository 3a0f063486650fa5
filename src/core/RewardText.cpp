/*
 * Builds the reward line by collecting its pieces in a list, coins first, then boil parts, then
 * ingredients, and joining them with commas.
 */
#include "core/RewardText.h"

#include <algorithm>
#include <utility>

#include "core/Item.h"

namespace cauldron {

std::string RewardText(int coins, int boilParts, const std::vector<const Item*>& items) {
    std::vector<std::string> parts;
    if (coins > 0)
        parts.push_back(std::to_string(coins) + "$");
    if (boilParts > 0)
        parts.push_back(std::to_string(boilParts) +
                        (boilParts == 1 ? " boil part" : " boil parts"));
    std::vector<std::pair<const Item*, int>> counted;
    for (const Item* item : items) {
        if (item == nullptr)
            continue;
        // Two entries are the same ingredient only when their pointers match, and adding new ones
        // at the end keeps the order of first appearance: A, B, A is counted as (A, 2), (B, 1).
        auto it = std::find_if(counted.begin(), counted.end(),
                               [item](const auto& entry) { return entry.first == item; });
        if (it == counted.end()) {
            counted.emplace_back(item, 1);
        } else {
            ++it->second;
        }
    }
    for (const auto& [item, count] : counted)
        parts.push_back(item->Name + (count > 1 ? " x" + std::to_string(count) : ""));
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : ", ") + parts[i];
    return text;
}

}  // namespace cauldron
