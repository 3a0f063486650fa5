#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"

namespace cauldron {

class AudioManager;
class GameCurrency;
class Inventory;
class Label;
class Node;
class PotioneInventory;
class UI_PotionInventory;
class UI_Shop;

// The way back from a workshop that can do nothing more: no coins for even the cheapest
// ingredient, no ingredient on the shelf and no potion to sell, and nothing in the cauldron.
// The alchemists' guild then sends a purse that pays for the ingredients of the cheapest
// recipe at the prices the shop shows, and a note says so. It cannot be asked for while
// anything is left to brew or sell, so it never pays for play that could go on without it.
class GuildPurse : public ComponentOf<GuildPurse> {
  public:
    GameCurrency* wallet = nullptr;
    Inventory* inventory = nullptr;
    UI_PotionInventory* potions = nullptr;
    PotioneInventory* recipes = nullptr;
    UI_Shop* shop = nullptr;
    AudioManager* audioManager = nullptr;
    // True while something lies on the plates, boils, or waits to be taken.
    std::function<bool()> brewUnderWay;
    // The note: shown when a purse is sent, closed by its button.
    Node* window = nullptr;
    Label* message = nullptr;

    void Update() override;
    void Close();
    bool IsShown() const;

    // Nothing left to do in the workshop: what the purse is sent for.
    bool Stranded() const;
    // Coins that pay for the cheapest recipe's ingredients as the shop prices them now.
    std::int32_t CheapestBrew() const;
    static std::string Text(std::int32_t coins);
};

}  // namespace cauldron
