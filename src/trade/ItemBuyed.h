#pragma once

#include "core/Item.h"
#include "core/MenuManager.h"
#include "platform/Component.h"
#include "platform/RunState.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class AudioManager;
class ItemPriceChanges;
class Node;
class UI_Inventory;
class UI_Shop;

// Opens and closes the ingredient shop and carries each purchase out: counts it, lets the
// prices follow, gives the player the unit and charges the price that results.
class ItemBuyed : public ComponentOf<ItemBuyed> {
  public:
    AudioManager* audioManager = nullptr;
    UI_Inventory* UIInventory = nullptr;
    Node* ShopUI = nullptr;
    // The shop component on the same scene object, found at start-up.
    RunState<cauldron::UI_Shop*> UI_Shop;
    // Hidden while the shop is open.
    Node* ShopButton = nullptr;
    SaveRequest SaveLoadManager;
    ItemPriceChanges* itemPriceChanges = nullptr;
    // Found at start-up; the other menus close when the shop opens.
    RunState<MenuManager*> menus;
    static constexpr MenuManager::Menu kMenu{"Shop"};

    void Start() override;
    void OnDestroy() override;

    void OpenShop();
    void ClosseShop();
    // The answer to the shop's OnItemBuyed.
    void OnItemBuyed(Item& item);

  private:
    // Closes without the click.
    void Hide();
};

}  // namespace cauldron
