#include "trade/UI_Shop.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "core/FlashNotice.h"
#include "core/GameCurrency.h"
#include "core/Inventory.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"

namespace cauldron {

namespace {

constexpr Color kRaised{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBase{0.0f, 1.0f, 0.0f, 1.0f};

constexpr float kFadedAlpha = 0.4f;

// What the player reads when the wallet falls short; the log keeps its own old line.
constexpr const char* kNotEnoughCoinsText = "Not enough coins!";

// Without a currency object nothing can be paid for, so the rows fade and taps end in the notice.
bool CanPay(std::int32_t price) {
    return GameCurrency::Instance != nullptr && GameCurrency::Instance->HasEnoughCoins(price);
}

}  // namespace

std::string UI_Shop::PriceText(std::int32_t price) {
    return std::to_string(price) + "$";
}

std::int32_t UI_Shop::ShownPrice(const Item& item) const {
    return itemPriceChanges != nullptr ? itemPriceChanges->NextPrice(item) : item.Price;
}

// Keeps the item's address, so the item has to outlive its place in the list. No row is made here:
// Start makes rows only for the items listed when it reaches its loop.
void UI_Shop::AddItem(Item& item) {
    shopItemsList.push_back(&item);
    item.isBoilMenuListenerAdded = false;
}

void UI_Shop::Start() {
    if (inventory != nullptr) {
        for (Item* item : inventory->itemList) {
            if (item != nullptr)
                AddItem(*item);
        }
    }
    if (InventoryScrollView == nullptr)
        return;
    ItemTemplate = InventoryScrollView->Child(0);
    if (ItemTemplate == nullptr)
        return;
    // Cheapest first, by the price an ingredient asks with no purchase counted: the prices of
    // the moment come back from the saved purchase counts, and a list sorted by them would
    // change its order from one start to the next under a player's thumb. On a new game the
    // two are the same; equal prices keep the catalogue's order.
    std::stable_sort(shopItemsList.begin(), shopItemsList.end(),
                     [](const Item* a, const Item* b) { return a->BasePrice < b->BasePrice; });
    for (std::size_t i = 0; i < shopItemsList.size(); ++i) {
        const Item& item = *shopItemsList[i];
        g = &GetScene().Instantiate(*ItemTemplate, *InventoryScrollView);
        g->SetName(item.Name);
        if (auto* icon = Node::ChildComponent<Image>(g, 0))
            icon->picture = item.Icon;
        if (auto* price = Node::ChildComponent<Label>(g, 1))
            price->text = PriceText(ShownPrice(item));
        if (auto* name = Node::ChildComponent<Label>(g, 3))
            name->text = item.Name;
        clickItemButton = Node::ChildComponent<Button>(g, 2);
        if (clickItemButton != nullptr) {
            ButtonExtension::AddEventListener<int>(*clickItemButton, static_cast<int>(i),
                                                   [this](int index) { OnItemClicked(index); });
        }
        UIshopItemsList.push_back(g);
    }
    GetScene().Destroy(*ItemTemplate);
    ItemTemplate = nullptr;
    Node* buttons = ItemDetailedMenu != nullptr ? ItemDetailedMenu->Child(0) : nullptr;
    buyItemButton = Node::ChildComponent<Button>(buttons, 0);
    exitYesNoMenuButton = Node::ChildComponent<Button>(buttons, 1);
    if (exitYesNoMenuButton != nullptr) {
        ButtonExtension::AddEventListener<int>(
            *exitYesNoMenuButton, 0, [this](int ignored) { OnExitButtonPressed(ignored); });
    }
}

void UI_Shop::UpdateItemsUI() {
    // The wall clock is read once for the whole list, so that every row is priced at one
    // instant.
    const std::int64_t steps = itemPriceChanges != nullptr ? itemPriceChanges->PendingSteps() : 0;
    for (std::size_t i = 0; i < UIshopItemsList.size() && i < shopItemsList.size(); ++i) {
        const Item& item = *shopItemsList[i];
        const std::int32_t shown =
            itemPriceChanges != nullptr ? itemPriceChanges->NextPrice(item, steps) : item.Price;
        // A row the wallet cannot pay for fades, so the player sees it before tapping.
        const float alpha = CanPay(shown) ? 1.0f : kFadedAlpha;
        if (auto* price = Node::ChildComponent<Label>(UIshopItemsList[i], 1)) {
            std::string text = PriceText(shown);
            if (price->text != text)
                price->text = std::move(text);
            price->color = shown > item.BasePrice ? kRaised : kBase;
            price->color.a = alpha;
        }
        if (auto* icon = Node::ChildComponent<Image>(UIshopItemsList[i], 0))
            icon->color.a = alpha;
        if (auto* name = Node::ChildComponent<Label>(UIshopItemsList[i], 3))
            name->color.a = alpha;
    }
}

void UI_Shop::Update() {
    if (InventoryScrollView == nullptr || !InventoryScrollView->ActiveInHierarchy())
        return;
    UpdateItemsUI();
    if (DetailShown())
        ShowDetailPrice(ShownPrice(*shopItemsList[static_cast<std::size_t>(detailIndex_)]));
}

bool UI_Shop::DetailShown() const {
    return ItemDetailedMenu != nullptr && ItemDetailedMenu->ActiveInHierarchy() &&
           detailIndex_ >= 0 && static_cast<std::size_t>(detailIndex_) < shopItemsList.size();
}

void UI_Shop::ShowDetailPrice(std::int32_t price) {
    detailPrice_ = price;
    if (auto* priceLabel = Node::ChildComponent<Label>(ItemDetailedMenu, 3)) {
        std::string text = PriceText(price);
        if (priceLabel->text != text)
            priceLabel->text = std::move(text);
    }
}

void UI_Shop::OnItemClicked(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= shopItemsList.size())
        return;
    // The buy button always buys the row tapped last, also when the coins do not reach.
    if (buyItemButton != nullptr) {
        buyItemButton->RemoveAllListeners();
        ButtonExtension::AddEventListener<int>(*buyItemButton, index,
                                               [this](int i) { OnBuyButtonPressed(i); });
    }
    Item& item = *shopItemsList[static_cast<std::size_t>(index)];
    const std::int32_t price = ShownPrice(item);
    if (!CanPay(price)) {
        GetPlatform().log.Log("No Enough Coins!");
        if (notice != nullptr)
            notice->Show(kNotEnoughCoinsText, "NotEnough");
        // A view still open from an earlier row would now buy this one under the other's
        // name and price: it goes, so the buy button never buys what it does not show.
        if (ItemDetailedMenu != nullptr)
            ItemDetailedMenu->SetActive(false);
        return;
    }
    PlayCue(audioManager, "ButtonClick");
    if (ItemDetailedMenu == nullptr)
        return;
    if (auto* name = Node::ChildComponent<Label>(ItemDetailedMenu, 1)) {
        name->text = item.Name;
        name->color = item.Color;
    }
    if (auto* icon = Node::ChildComponent<Image>(ItemDetailedMenu, 2))
        icon->picture = item.Icon;
    detailIndex_ = index;
    ShowDetailPrice(price);
    ItemDetailedMenu->SetActive(true);
}

void UI_Shop::OnBuyButtonPressed(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= shopItemsList.size())
        return;
    Item& item = *shopItemsList[static_cast<std::size_t>(index)];
    const std::int32_t price = ShownPrice(item);
    // The price moved since the screen showed it (a period of the wall clock ended between
    // two frames): the player agreed to the price on screen, not this one. The view shows the
    // new one at once, and the next tap buys at it.
    if (index == detailIndex_ && DetailShown() && price != detailPrice_) {
        ShowDetailPrice(price);
        UpdateItemsUI();
        if (notice != nullptr)
            notice->Show(item.Name + " now costs " + PriceText(price) + ".");
        return;
    }
    if (!CanPay(price)) {
        // The wallet changed since the row was tapped; buying now would run it into debt.
        GetPlatform().log.Log("No Enough Coins!");
        if (notice != nullptr)
            notice->Show(kNotEnoughCoinsText, "NotEnough");
        if (ItemDetailedMenu != nullptr)
            ItemDetailedMenu->SetActive(false);
        return;
    }
    if (UI_Inventory::OneMore(item.Quantity) == item.Quantity) {
        // No room for one more in the count: nothing is paid for nothing.
        if (notice != nullptr)
            notice->Show("You cannot carry any more " + item.Name + ".");
        return;
    }
    PlayCue(audioManager, "BuyItem");
    if (ItemDetailedMenu != nullptr)
        ItemDetailedMenu->SetActive(false);
    OnItemBuyed.Raise(item);
}

// The argument has no use here. It exists because the listener helper passes an int to its
// callback.
void UI_Shop::OnExitButtonPressed(int) {
    PlayCue(audioManager, "ButtonClick");
    if (ItemDetailedMenu != nullptr)
        ItemDetailedMenu->SetActive(false);
}

}  // namespace cauldron
