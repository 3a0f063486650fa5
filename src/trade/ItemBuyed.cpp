#include "trade/ItemBuyed.h"

#include <string>

#include "core/AudioManager.h"
#include "core/FlashNotice.h"
#include "core/GameCurrency.h"
#include "core/MenuManager.h"
#include "platform/Node.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_Shop.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

void ItemBuyed::Start() {
    UI_Shop = GetNode().GetComponent<cauldron::UI_Shop>();
    menus = MenuManager::Find(GetScene());
    if (UI_Shop != nullptr)
        UI_Shop->OnItemBuyed.Subscribe<&ItemBuyed::OnItemBuyed>(this);
}

void ItemBuyed::OnDestroy() {
    if (UI_Shop != nullptr && !UI_Shop->IsDestroyed())
        UI_Shop->OnItemBuyed.Unsubscribe<&ItemBuyed::OnItemBuyed>(this);
}

void ItemBuyed::OpenShop() {
    if (Tutorial::InTutorial)
        return;
    if (menus != nullptr && !menus->Open(kMenu, [this] { Hide(); }))
        return;
    if (ShopUI != nullptr)
        ShopUI->SetActive(true);
    if (ShopButton != nullptr)
        ShopButton->SetActive(false);
    if (itemPriceChanges != nullptr) {
        itemPriceChanges->UpdateCap();
        itemPriceChanges->UpdatePrices();
    }
    if (UI_Shop != nullptr)
        UI_Shop->UpdateItemsUI();
    PlayCue(audioManager, "ButtonClick2");
}

void ItemBuyed::ClosseShop() {
    PlayCue(audioManager, "ButtonClick");
    Hide();
    if (menus != nullptr)
        menus->Closed(kMenu);
}

void ItemBuyed::Hide() {
    if (ShopUI != nullptr)
        ShopUI->SetActive(false);
    if (ShopButton != nullptr)
        ShopButton->SetActive(true);
}

void ItemBuyed::OnItemBuyed(Item& item) {
    item.IsUpdated = false;
    if (itemPriceChanges != nullptr) {
        itemPriceChanges->ItemBuyed(item.Name);
        itemPriceChanges->UpdateCap();
        itemPriceChanges->UpdatePrices();
    }
    if (UI_Shop != nullptr)
        UI_Shop->UpdateItemsUI();
    if (UIInventory != nullptr) {
        if (item.isItemInInventory) {
            UIInventory->AddCurrentItemToInventory(item);
        } else {
            UIInventory->AddItem(item);
        }
    }
    // The price recomputed just now, not the one the detail view showed.
    if (GameCurrency::Instance != nullptr)
        GameCurrency::Instance->UseCoins(item.Price);
    // Again now that the coins are gone, so the rows the wallet no longer reaches fade.
    if (UI_Shop != nullptr) {
        UI_Shop->UpdateItemsUI();
        // Buying one ingredient often raises its price: say so when this purchase did, so the
        // next tap on the row holds no surprise.
        const std::int32_t next = UI_Shop->ShownPrice(item);
        if (next > item.Price && UI_Shop->notice != nullptr) {
            UI_Shop->notice->Show(item.Name + " now costs " + std::to_string(next) +
                                  "$. Prices fall back with time.");
        }
    }
    SaveLoadManager.SaveGame();
}

}  // namespace cauldron
