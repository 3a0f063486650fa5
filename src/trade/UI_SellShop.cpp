/*
 * Groups the owned potions into rows by kind, shows the rows in view and pays coins for what is
 * sold. OpenSellShop fixes the grouping in rowPotions_ and its reverse, rowOfPotion_, and row
 * indexes then hold until Hide clears them. Stock is not stored here: it is read each time from
 * the isPotionInInventory flags of the potion panel, so a row made again after scrolling shows
 * what is left. Both sell buttons go through SellOne, and their handlers save afterwards.
 */
#include "trade/UI_SellShop.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "core/GameCurrency.h"
#include "core/MenuManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "trade/UI_PotionInventory.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// Hiding child 2 takes away the only way to open the row's sell menu. Nothing turns the mark back;
// it goes when the row's node is destroyed.
void MarkSold(Node& row) {
    if (Node* button = row.Child(2)) {
        button->SetActive(false);
        if (auto* image = button->GetComponent<Image>())
            image->color = Color{1.0f, 1.0f, 1.0f, 0.5f};
    }
    if (Node* sold = row.Child(6))
        sold->SetActive(true);
}

}  // namespace

// The fraction is dropped, not rounded: a potion worth 15 pays 16 at quality 3 (16.5) and 10 at
// quality 1 (10.5).
std::int32_t UI_SellShop::SalePrice(std::int32_t potionPrice, std::int32_t qualityLvl) {
    float factor = 0.0f;
    switch (qualityLvl) {
        case 1:
            factor = 0.7f;
            break;
        case 2:
            factor = 1.0f;
            break;
        case 3:
            factor = 1.1f;
            break;
        case 4:
            factor = 1.2f;
            break;
        default:
            factor = 0.0f;
            break;
    }
    // Rounded to single precision before truncating, so that 10 x 0.7 pays 7 and not 6.
    const float price = static_cast<float>(potionPrice) * factor;
    // Converting a float outside the 32-bit range is undefined, so the ends are caught first. The
    // limit is the largest float below 2^31; a value of 2000000000 at quality 4 comes to about 2.4
    // billion and pays 2147483647.
    if (price >= 2147483520.0f)
        return 2147483647;
    if (price <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(price);
}

std::string UI_SellShop::PriceText(std::int32_t price) {
    return std::to_string(price) + "$";
}

std::string UI_SellShop::CountText(int count) {
    // The two bytes are the UTF-8 form of the multiplication sign, written out so that the text
    // does not depend on the encoding of the source.
    return "\xc3\x97" + std::to_string(count);
}

void UI_SellShop::Start() {
    if (InventoryScrollView != nullptr)
        ItemTemplate = InventoryScrollView->Child(0);
    menus = MenuManager::Find(GetScene());
}

// Null means either an index past the list or a row that is out of view, so it says nothing about
// the row's stock.
Node* UI_SellShop::Row(int rowIndex) const {
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= UIshopPotionList.size())
        return nullptr;
    return UIshopPotionList[static_cast<std::size_t>(rowIndex)];
}

Potion* UI_SellShop::PotionAt(int potionIndex) const {
    if (potionInventory == nullptr || potionIndex < 0 ||
        static_cast<std::size_t>(potionIndex) >= potionInventory->existingPotions.size()) {
        return nullptr;
    }
    // Points into the panel's vector, so it holds only until a potion is added there; look it up
    // again instead of keeping it.
    return &potionInventory->existingPotions[static_cast<std::size_t>(potionIndex)];
}

// For a row holding positions 2, 5 and 9 with 2 already sold, this gives 5. With all three sold it
// gives 2, so the caller must still check that the potion is owned.
int UI_SellShop::PotionOfRow(int rowIndex) const {
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= rowPotions_.size())
        return -1;
    const std::vector<std::size_t>& held = rowPotions_[static_cast<std::size_t>(rowIndex)];
    for (std::size_t p : held) {
        const Potion* potion = PotionAt(static_cast<int>(p));
        if (potion != nullptr && potion->isPotionInInventory)
            return static_cast<int>(p);
    }
    return held.empty() ? -1 : static_cast<int>(held.front());
}

int UI_SellShop::RowOfPotion(int potionIndex) const {
    // The table is as long as the collection was at the opening, so a potion added since then also
    // gives -1.
    if (potionIndex < 0 || static_cast<std::size_t>(potionIndex) >= rowOfPotion_.size())
        return -1;
    return rowOfPotion_[static_cast<std::size_t>(potionIndex)];
}

int UI_SellShop::OwnedInRow(int rowIndex) const {
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= rowPotions_.size())
        return 0;
    int owned = 0;
    for (std::size_t p : rowPotions_[static_cast<std::size_t>(rowIndex)]) {
        const Potion* potion = PotionAt(static_cast<int>(p));
        owned += potion != nullptr && potion->isPotionInInventory ? 1 : 0;
    }
    return owned;
}

void UI_SellShop::OpenSellShop() {
    if (!Tutorial::Permits(Tutorial::MenuOpenPermissions::SellShop))
        return;
    // Opening twice would list every potion twice, and each row would pay again.
    if (SellShop != nullptr && SellShop->ActiveSelf())
        return;
    // The manager is given Hide, not CloseSellShop, so a closing it asks for plays no click and
    // does not report back through Closed.
    if (menus != nullptr && !menus->Open(kMenu, [this] { Hide(); }))
        return;
    if (Tutorial::InTutorial && tutorial != nullptr)
        tutorial->OpenSellShop();
    PlayCue(audioManager, "ButtonClick2");
    rowPotions_.clear();
    rowOfPotion_.clear();
    if (potionInventory != nullptr && ItemTemplate != nullptr && InventoryScrollView != nullptr) {
        rowOfPotion_.assign(potionInventory->existingPotions.size(), -1);
        // One row per kind, where the kind's first potion stands: the same recipe, quality and
        // value sell for the same price.
        std::unordered_map<std::string, std::size_t> rowOfKind;
        for (std::size_t p = 0; p < potionInventory->existingPotions.size(); ++p) {
            const Potion& potion = potionInventory->existingPotions[p];
            if (!potion.isPotionInInventory)
                continue;
            std::string kind = potion.Name;
            // The line breaks keep the fields apart: without them, "A1" of quality 2 and "A" of
            // quality 12 would make the same key.
            kind += '\n';
            kind += std::to_string(potion.QualityLvl);
            kind += '\n';
            kind += std::to_string(potion.PotionPrice);
            // A new kind takes the next free row index, and the row is added right after. Potions
            // of kinds A, B, A at positions 0, 1, 2 give rows {0, 2} and {1}, and rowOfPotion_
            // becomes 0, 1, 0.
            const auto [at, made] = rowOfKind.try_emplace(std::move(kind), rowPotions_.size());
            if (made)
                rowPotions_.emplace_back();
            rowPotions_[at->second].push_back(p);
            rowOfPotion_[p] = static_cast<int>(at->second);
        }
    }
    UIshopPotionList.assign(rowPotions_.size(), nullptr);
    window_.Clear();
    // The rows in view; the template is shown only while they are copied from it.
    if (ItemTemplate != nullptr)
        ItemTemplate->SetActive(false);
    FollowView();
    if (SellShop != nullptr)
        SellShop->SetActive(true);
}

void UI_SellShop::Update() {
    if (SellShop != nullptr && SellShop->ActiveInHierarchy())
        FollowView();
}

void UI_SellShop::FollowView() {
    if (ItemTemplate == nullptr || InventoryScrollView == nullptr)
        return;
    // The window gets the number of rows, not a list of those with stock, so a sale shifts no row
    // and sold-out ones keep their place.
    window_.Follow(GetScene(), *InventoryScrollView, *ItemTemplate, rowPotions_.size(),
                   UIshopPotionList, [this](std::size_t r) -> Node& { return MakeRow(r); });
    // The menu of a row that went is no longer anyone's.
    if (SellMenu != nullptr && GetScene().IsQueuedForDestruction(*SellMenu))
        SellMenu = nullptr;
}

Node& UI_SellShop::MakeRow(std::size_t rowIndex) {
    // A row is created together with its first potion, so front() exists. That potion may be sold
    // by now, but its name, quality and value are those of the whole row.
    const std::size_t p = rowPotions_[rowIndex].front();
    Potion& potion = potionInventory->existingPotions[p];
    // A new row's menu has no listeners yet; its first tap adds them.
    potion.isSellMenuListenereAdded = false;
    g = &GetScene().Instantiate(*ItemTemplate, *InventoryScrollView);
    g->SetName(potion.Name);
    if (auto* picture = Node::ChildComponent<Image>(g, 0))
        picture->picture = potion.Image;
    if (auto* name = Node::ChildComponent<Label>(g, 1))
        name->text = potion.Name;
    if (auto* price = Node::ChildComponent<Label>(g, 3))
        price->text = PriceText(SalePrice(potion.PotionPrice, potion.QualityLvl));
    if (auto* badge = Node::ChildComponent<Image>(g, 4)) {
        const bool known = potion.QualityLvl >= 1 &&
                           static_cast<std::size_t>(potion.QualityLvl) <= QualityRank.size();
        badge->picture =
            known ? QualityRank[static_cast<std::size_t>(potion.QualityLvl - 1)] : Picture{};
    }
    clickOnPotion = Node::ChildComponent<Button>(g, 2);
    if (clickOnPotion != nullptr) {
        // The button keeps the row's first potion even after that one is sold. OnPotionClicked
        // therefore tests the same listener flag that was cleared above, and OnSellButtonPressed
        // finds the next potion to sell.
        ButtonExtension::AddEventListener<int>(
            *clickOnPotion, static_cast<int>(rowIndex), static_cast<int>(p),
            [this](int row, int pot) { OnPotionClicked(row, pot); });
    }
    // Sold earlier in this opening, then scrolled away and back.
    ShowStock(*g, rowIndex);
    return *g;
}

// Called when a row is made and after each sale. A row of three shows its count and sell-all
// button; after one sale it reads 2, after the second both are hidden, and after the third the row
// is marked sold.
void UI_SellShop::ShowStock(Node& row, std::size_t rowIndex) const {
    const int owned = OwnedInRow(static_cast<int>(rowIndex));
    if (owned == 0)
        MarkSold(row);
    if (Node* count = row.Find("Count")) {
        count->SetActive(owned > 1);
        if (auto* label = count->GetComponent<Label>())
            label->text = CountText(owned);
    }
    Node* menu = row.Child(5);
    if (Node* sellAll = menu != nullptr ? menu->Find("SellAll") : nullptr)
        sellAll->SetActive(owned > 1);
}

void UI_SellShop::OnPotionClicked(int rowIndex, int potionIndex) {
    PlayCue(audioManager, "ButtonClick");
    Node* row = Row(rowIndex);
    Potion* potion = PotionAt(potionIndex);
    if (row == nullptr || potion == nullptr)
        return;
    SellMenu = row->Child(5);
    if (SellMenu == nullptr)
        return;
    // The first potion's flag stands for the menu of the whole row; without it, each tap would add
    // the listeners again and one press could sell several times.
    if (!potion->isSellMenuListenereAdded) {
        sellButton = Node::ChildComponent<Button>(SellMenu, 1);
        exitButton = Node::ChildComponent<Button>(SellMenu, 2);
        if (sellButton != nullptr) {
            // The order is potion, then row, the reverse of the row button's listener. Both are
            // ints, so the compiler would not notice a swap.
            ButtonExtension::AddEventListener<int>(
                *sellButton, potionIndex, rowIndex,
                [this](int pot, int r) { OnSellButtonPressed(pot, r); });
        }
        if (exitButton != nullptr) {
            ButtonExtension::AddEventListener<int>(*exitButton, rowIndex,
                                                   [this](int r) { OnExitButtonPressed(r); });
        }
        if (Node* all = SellMenu->Find("SellAll")) {
            if (auto* button = all->GetComponent<Button>()) {
                ButtonExtension::AddEventListener<int>(
                    *button, rowIndex, [this](int r) { OnSellAllButtonPressed(r); });
            }
        }
        potion->isSellMenuListenereAdded = true;
    }
    SellMenu->SetActive(true);
}

// Refuses a potion that is no longer owned, so each pays only once. Saving is left to the caller,
// which lets a sell-all save once for the whole row.
bool UI_SellShop::SellOne(std::size_t potionIndex, int rowIndex) {
    Potion* potion = PotionAt(static_cast<int>(potionIndex));
    if (potion == nullptr || !potion->isPotionInInventory)
        return false;
    // Cleared first because the two steps after it read the flag: the panel rebuilds its list from
    // it, and ShowStock counts by it. The pointer stays good, as the panel removes only the entry.
    potion->isPotionInInventory = false;
    if (potionInventory != nullptr)
        potionInventory->RemovePotioneIfZero(static_cast<int>(potionIndex));
    if (GameCurrency::Instance != nullptr) {
        GameCurrency::Instance->AddCoins(SalePrice(potion->PotionPrice, potion->QualityLvl));
    }
    // A row out of view has no node to update; MakeRow calls ShowStock when it comes back.
    if (Node* row = Row(rowIndex))
        ShowStock(*row, static_cast<std::size_t>(rowIndex));
    return true;
}

void UI_SellShop::OnSellAllButtonPressed(int rowIndex) {
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= rowPotions_.size())
        return;
    Node* row = Row(rowIndex);
    bool sold = false;
    // Walks a copy, so the loop does not depend on rowPotions_ staying unchanged during the calls
    // that SellOne makes.
    for (std::size_t p :
         std::vector<std::size_t>(rowPotions_[static_cast<std::size_t>(rowIndex)])) {
        const Potion* potion = PotionAt(static_cast<int>(p));
        if (potion == nullptr || !potion->isPotionInInventory)
            continue;
        // Played before the first sale only: a row of four gives one sound, four payments and one
        // save.
        if (!sold)
            PlayCue(audioManager, "GiveCoins");
        // SellOne must stand on the left: with the operands swapped, the || would skip the call
        // once sold is true, and only one potion would go.
        sold = SellOne(p, rowIndex) || sold;
    }
    if (sold)
        saveLoadManager.SaveGame();
    if (row != nullptr && row->Child(5) != nullptr)
        row->Child(5)->SetActive(false);
}

void UI_SellShop::OnSellButtonPressed(int potionIndex, int rowIndex) {
    Potion* potion = PotionAt(potionIndex);
    Node* row = Row(rowIndex);
    if (potion == nullptr)
        return;
    // A row of several sells its next one; a potion pays once: one that is sold, back in the
    // cauldron or handed over is gone.
    if (!potion->isPotionInInventory && RowOfPotion(potionIndex) == rowIndex) {
        const int next = PotionOfRow(rowIndex);
        if (next >= 0)
            potion = PotionAt(next);
        if (potion != nullptr && potion->isPotionInInventory)
            potionIndex = next;
    }
    if (potion == nullptr || !potion->isPotionInInventory) {
        if (row != nullptr && row->Child(5) != nullptr)
            row->Child(5)->SetActive(false);
        return;
    }
    PlayCue(audioManager, "GiveCoins");
    SellOne(static_cast<std::size_t>(potionIndex), rowIndex);
    saveLoadManager.SaveGame();
    if (Tutorial::InTutorial && tutorial != nullptr)
        tutorial->SoldPotion();
    // The menu closes after each sale, so selling another of the row starts with a new tap on it.
    if (row != nullptr && row->Child(5) != nullptr)
        row->Child(5)->SetActive(false);
}

void UI_SellShop::OnExitButtonPressed(int rowIndex) {
    PlayCue(audioManager, "ButtonClick");
    Node* row = Row(rowIndex);
    if (row == nullptr)
        return;
    SellMenu = row->Child(5);
    if (SellMenu != nullptr)
        SellMenu->SetActive(false);
}

void UI_SellShop::CloseSellShop() {
    PlayCue(audioManager, "ButtonClick");
    Hide();
    if (menus != nullptr)
        menus->Closed(kMenu);
}

// Shared by the close button and the menu manager, so whatever must happen at every closing
// belongs here, and the click and the call to Closed stay in CloseSellShop.
void UI_SellShop::Hide() {
    if (Tutorial::InTutorial && tutorial != nullptr)
        tutorial->CloseSellShop();
    if (SellShop != nullptr)
        SellShop->SetActive(false);
    // The nodes are destroyed before the list is cleared, since it holds the pointers to them;
    // places of rows out of view are null.
    for (Node* row : UIshopPotionList) {
        if (row != nullptr)
            GetScene().Destroy(*row);
    }
    UIshopPotionList.clear();
    rowPotions_.clear();
    rowOfPotion_.clear();
    window_.Clear();
    SellMenu = nullptr;
    // The closed list no longer keeps the room of rows it does not have.
    if (InventoryScrollView != nullptr) {
        // Update stops following the list once the shop is hidden, so the room has to be given
        // back here.
        if (auto* layout = InventoryScrollView->GetComponent<LayoutGroup>()) {
            layout->leading = 0.0f;
            layout->trailing = 0.0f;
        }
    }
}

}  // namespace cauldron
