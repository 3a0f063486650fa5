#pragma once

#include <string>
#include <vector>

#include "core/Item.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/RunState.h"

namespace cauldron {

class AudioManager;
class Button;
class FlashNotice;
class Inventory;
class ItemPriceChanges;
class Node;

// The ingredient shop's list and detail view. Every catalogue ingredient has a row with its
// icon, name and price; tapping a row shows the detail view with a buy button, which publishes
// the purchase. Carrying the purchase out is ItemBuyed's, on the same scene object. While the
// shop is open the rows and the detail view follow the prices frame by frame (the wall clock
// wears purchases off), and Buy buys only at the price on screen.
//
// A row (a copy of the template, the first child of the scroll content): child 0 the icon,
// child 1 the price label, child 2 the button, child 3 the name. The detail view: child 0
// holds the buy (0) and exit (1) buttons, child 1 the name, child 2 the icon, child 3 the
// price.
class UI_Shop : public ComponentOf<UI_Shop> {
  public:
    using ItemHandler = Event<Item&>;

    AudioManager* audioManager = nullptr;
    // Raised by the buy button before anything is paid, counted or given.
    ItemHandler OnItemBuyed;
    Node* InventoryScrollView = nullptr;
    Inventory* inventory = nullptr;
    Node* ItemDetailedMenu = nullptr;
    // Where the shown prices come from; without it a row shows the ingredient's Price.
    ItemPriceChanges* itemPriceChanges = nullptr;
    // Says on screen what the debug log says when the coins do not reach.
    FlashNotice* notice = nullptr;
    RunState<Node*> ItemTemplate;
    RunState<Node*> g;
    RunState<Button*> clickItemButton;
    RunState<Button*> buyItemButton;
    RunState<Button*> exitYesNoMenuButton;
    // The shop's ingredients in display order: cheapest first as the prices stood at start-up.
    RunState<std::vector<Item*>> shopItemsList;
    // Row i shows shopItemsList[i].
    RunState<std::vector<Node*>> UIshopItemsList;

    // Builds the rows once; later price changes keep the order.
    void Start() override;
    // While the shop is open: the prices on screen follow the prices.
    void Update() override;

    // Each row's price text, red while above the base price and green at it.
    void UpdateItemsUI();
    void AddItem(Item& item);

    void OnItemClicked(int index);
    void OnBuyButtonPressed(int index);
    void OnExitButtonPressed(int ignored);

    // "30$": the decimal price directly followed by the dollar sign.
    static std::string PriceText(std::int32_t price);

    // The price a purchase of the ingredient would charge now: what every row and the detail
    // view show, and what the coins are checked against.
    std::int32_t ShownPrice(const Item& item) const;

  private:
    bool DetailShown() const;
    // Sets the detail view's price to what a purchase would charge now.
    void ShowDetailPrice(std::int32_t price);

    // The row the detail view shows (-1 for none) and the price it shows.
    int detailIndex_ = -1;
    std::int32_t detailPrice_ = 0;
};

}  // namespace cauldron
