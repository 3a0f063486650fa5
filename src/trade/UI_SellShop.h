#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/MenuManager.h"
#include "core/Potion.h"
#include "platform/Component.h"
#include "platform/ListWindow.h"
#include "platform/Picture.h"
#include "platform/RunState.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class AudioManager;
class Button;
class Node;
class Tutorial;
class UI_PotionInventory;

// The sell shop: lists the potions the player owns, each with its picture, name, quality badge
// and price, and buys them for coins. Identical potions (the same recipe, quality and value, so
// the same price) share one row that counts them: its sell button sells one, its sell-all
// button the lot. Rows are made at every opening and go at the closing; a row sold out keeps
// its place with a sold mark until then.
//
// A row (a copy of the template, the first child of the scroll content): child 0 the picture,
// child 1 the name, child 2 the button that opens the sell menu, child 3 the price, child 4 the
// badge, child 5 the sell menu (child 1 the sell button, child 2 the exit button, and the
// sell-all button named `SellAll`), child 6 the sold mark; a child named `Count` says how many
// the row holds when it is more than one.
//
// The list may run to many thousands of potions: rows exist only for those in or near the
// list's view, made as they scroll in and dropped as they leave (a row's sell menu closes with
// it), while the list keeps the room of the others. Every potion listed at the opening keeps its
// row index until the closing, so a sold one keeps its place and its sold mark when its row is
// made again.
class UI_SellShop : public ComponentOf<UI_SellShop> {
  public:
    AudioManager* audioManager = nullptr;
    UI_PotionInventory* potionInventory = nullptr;
    RunState<Node*> SellMenu;
    RunState<Node*> ItemTemplate;
    RunState<Node*> g;
    RunState<Button*> clickOnPotion;
    RunState<Button*> sellButton;
    RunState<Button*> exitButton;
    // The badge of quality q at q - 1.
    std::vector<Picture> QualityRank;
    Node* InventoryScrollView = nullptr;
    Node* SellShop = nullptr;
    // The rows of the current opening, in row order: one place per potion listed, null while
    // that row is out of the list's view.
    RunState<std::vector<Node*>> UIshopPotionList;
    SaveRequest saveLoadManager;
    // The first launch's tour, whose hooks hear of this menu while it runs.
    Tutorial* tutorial = nullptr;
    // Found at start-up; the other menus close when this one opens.
    RunState<MenuManager*> menus;
    static constexpr MenuManager::Menu kMenu{"SellShop"};

    void Start() override;
    // Follows the list's scrolling with the rows while the shop is open.
    void Update() override;

    void OpenSellShop();
    void CloseSellShop();
    // A row's button, its sell button and its exit button.
    void OnPotionClicked(int rowIndex, int potionIndex);
    void OnSellButtonPressed(int potionIndex, int rowIndex);
    void OnExitButtonPressed(int rowIndex);

    // What the shop pays: the potion's value times its quality's factor (0.7, 1, 1.1, 1.2 for
    // qualities 1 to 4, nothing for any other), in single precision and truncated.
    static std::int32_t SalePrice(std::int32_t potionPrice, std::int32_t qualityLvl);
    // "16$".
    static std::string PriceText(std::int32_t price);

    // The position in the potion panel of the potion a row index sells next (the first of its
    // potions when all are sold); -1 past the list.
    int PotionOfRow(int rowIndex) const;
    // The row index of the row that holds a potion of the panel; -1 when none does.
    int RowOfPotion(int potionIndex) const;
    // How many potions of a row are still owned.
    int OwnedInRow(int rowIndex) const;
    // The row's sell-all button: sells every potion of the row still owned.
    void OnSellAllButtonPressed(int rowIndex);

    // "×4" on a row of four.
    static std::string CountText(int count);

  private:
    // Closes without the click: the tutorial hears of it, the rows go.
    void Hide();
    Node& MakeRow(std::size_t rowIndex);
    void FollowView();
    Node* Row(int rowIndex) const;
    Potion* PotionAt(int potionIndex) const;

    // Sells one potion of a row: pays, takes it from the panel, marks the row when it was the
    // last. Saves nothing; whether it sold.
    bool SellOne(std::size_t potionIndex, int rowIndex);
    // The row's count and sold mark as its potions stand.
    void ShowStock(Node& row, std::size_t rowIndex) const;

    // The potion panel's positions of the potions at each row index of this opening, in the
    // panel's order.
    RunState<std::vector<std::vector<std::size_t>>> rowPotions_;
    // The row index of each potion of the panel, -1 for the potions not listed.
    RunState<std::vector<int>> rowOfPotion_;
    RunState<ListWindow> window_;
};

}  // namespace cauldron
