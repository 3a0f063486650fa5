#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "trade/BrewReach.h"

namespace cauldron {

class AudioManager;
class GameCurrency;
class Inventory;
class Label;
class Node;
class PotioneInventory;
class UI_PotionInventory;
class UI_Shop;

// The way back from a workshop that can no longer get to a brew (BrewReach says when: too few
// things to lay between the plates, the satchel and the potion shelf, and too few coins to buy
// the rest). The alchemists' guild then tops the purse up to pay for the ingredients of the
// cheapest recipe at the prices the shop shows, and a note says so. It never comes while a brew
// can still be reached, so it never pays for play that could go on without it.
class GuildPurse : public ComponentOf<GuildPurse> {
  public:
    GameCurrency* wallet = nullptr;
    Inventory* inventory = nullptr;
    UI_PotionInventory* potions = nullptr;
    PotioneInventory* recipes = nullptr;
    UI_Shop* shop = nullptr;
    AudioManager* audioManager = nullptr;
    // True while something boils, or a finished potion waits to be taken.
    std::function<bool()> brewUnderWay;
    // How many things lie on the plates, and how many plates the cauldron has.
    std::function<int()> laidOnPlates;
    std::function<int()> plateCount;
    // The note: shown when a purse is sent, closed by its button.
    Node* window = nullptr;
    Label* message = nullptr;

    void Update() override;
    void Close();
    bool IsShown() const;

    // What the workshop holds towards its next brew, as it stands now.
    BrewReach Reach() const;
    // No brew can be reached any more: what the purse is sent for.
    bool Stranded() const;
    // Coins that pay for the cheapest recipe's ingredients as the shop prices them now.
    std::int32_t CheapestBrew() const;
    // The note: `bare` when nothing at all is left to lay.
    static std::string Text(std::int32_t coins, bool bare = true);
};

}  // namespace cauldron
