/*
 * Keeps the brewed potions and shows the owned ones as entries in a scroll list. existingPotions
 * and UIInventoryItems run in parallel by position, while shown_ is a list of owned positions
 * derived from them and rebuilt only when shownStale_ is set. So a change of ownership has to set
 * that flag and then call FollowView, which has the list window make entries through MakeEntry.
 * Taps lead from an entry's button to its menu, and from there to the cauldron through
 * OnPotionAddedToBoil.
 */
#include "trade/UI_PotionInventory.h"

#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "core/FlashNotice.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

// Levels count from 1: with four badges, level 4 reads index 3, while levels 0 and 5 give an empty
// picture.
Picture UI_PotionInventory::BadgeFor(std::int32_t qualityLvl) const {
    if (qualityLvl < 1 || static_cast<std::size_t>(qualityLvl) > qualityRank.size())
        return {};
    return qualityRank[static_cast<std::size_t>(qualityLvl - 1)];
}

void UI_PotionInventory::Start() {
    if (InventoryScrollView != nullptr)
        ItemTemplate = InventoryScrollView->Child(0);
    if (progressPotione != nullptr) {
        progressPotione->OnPotionAddToInventory
            .Subscribe<&UI_PotionInventory::AddPotioneToInventory>(this);
    }
    if (ItemTemplate == nullptr)
        return;
    UIInventoryItems.assign(existingPotions.size(), nullptr);
    shownStale_ = true;
    FollowView();
    ItemTemplate->SetActive(false);
}

void UI_PotionInventory::Update() {
    FollowView();
}

void UI_PotionInventory::FollowView() {
    if (ItemTemplate == nullptr || InventoryScrollView == nullptr)
        return;
    if (UIInventoryItems.size() > existingPotions.size()) {
        // Progress was reset under the panel: the entries of the potions gone go with them.
        for (std::size_t p = existingPotions.size(); p < UIInventoryItems.size(); ++p) {
            // Destroyed before the resize below, which would drop these pointers and leave the
            // nodes in the list. With five entries and three potions left, positions 3 and 4 go.
            if (Node* entry = UIInventoryItems[p]) {
                entry->SetActive(false);
                GetScene().Destroy(*entry);
            }
        }
        shownStale_ = true;
    }
    // Only a change of length is noticed here. Code that clears isPotionInInventory must set
    // shownStale_ itself, as RemovePotioneIfZero does.
    if (UIInventoryItems.size() != existingPotions.size())
        shownStale_ = true;
    UIInventoryItems.resize(existingPotions.size(), nullptr);
    if (shownStale_) {
        shown_.clear();
        for (std::size_t p = 0; p < existingPotions.size(); ++p) {
            // With potions 0, 1 and 2 and the second one gone, shown_ becomes 0, 2: the second
            // place on screen then belongs to position 2.
            if (existingPotions[p].isPotionInInventory)
                shown_.push_back(p);
        }
        shownStale_ = false;
    }
    window_.Follow(GetScene(), *InventoryScrollView, *ItemTemplate, shown_, UIInventoryItems,
                   [this](std::size_t p) -> Node& { return MakeEntry(p); });
}

Node& UI_PotionInventory::MakeEntry(std::size_t position) {
    Potion& potion = existingPotions[position];
    // A new entry's menu has no listeners yet; the first tap on it adds them.
    potion.isBoilMenuListenerAdded = false;
    g = &GetScene().Instantiate(*ItemTemplate, *InventoryScrollView);
    g->SetName(potion.Name);
    if (auto* picture = Node::ChildComponent<Image>(g, 0))
        picture->picture = potion.Image;
    if (auto* badge = Node::ChildComponent<Image>(g, 1))
        badge->picture = BadgeFor(potion.QualityLvl);
    dropButton = Node::ChildComponent<Button>(g, 2);
    if (dropButton != nullptr) {
        // Bound to the position in existingPotions, not the place on screen, so the button still
        // names its potion after others leave the list.
        ButtonExtension::AddEventListener<int>(*dropButton, static_cast<int>(position),
                                               [this](int p) { OnDropButtonClicked(p); });
    }
    return *g;
}

void UI_PotionInventory::AddPotioneToInventory(FinalResultFormula& result) {
    if (InventoryScrollView == nullptr)
        return;
    ItemTemplate = InventoryScrollView->Child(0);
    if (ItemTemplate == nullptr)
        return;
    existingPotions.push_back(Potion::FromRecipe(result));
    // Both vectors grow together, which keeps position k the same potion in each; the null place
    // is filled once the potion is in view.
    UIInventoryItems.push_back(nullptr);
    shownStale_ = true;
    FollowView();
    ItemTemplate->SetActive(false);
    saveLoadManager.SaveGame();
}

// The flags are reset because the potion may carry those of its earlier stay, while its new
// position has no entry yet. Unlike AddPotioneToInventory, this does not save.
void UI_PotionInventory::AddPotion(Potion potion) {
    potion.isPotionInInventory = true;
    potion.isBoilMenuListenerAdded = false;
    potion.isSellMenuListenereAdded = false;
    existingPotions.push_back(std::move(potion));
    UIInventoryItems.push_back(nullptr);
    shownStale_ = true;
    FollowView();
    if (ItemTemplate != nullptr)
        ItemTemplate->SetActive(false);
}

// The caller must clear isPotionInInventory first, or the rebuilt list would still hold the potion
// and could give it a new entry. Only the entry goes; the potion keeps its position.
void UI_PotionInventory::RemovePotioneIfZero(int itemIndex) {
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= UIInventoryItems.size())
        return;
    // A reference, so that setting it to null below empties the place in the vector itself.
    Node*& entry = UIInventoryItems[static_cast<std::size_t>(itemIndex)];
    if (entry != nullptr) {
        entry->SetAsLastSibling();
        entry->SetActive(false);
        GetScene().Destroy(*entry);
        entry = nullptr;
    }
    // The potions after it move up a place, and one may come into view.
    shownStale_ = true;
    FollowView();
}

Node* UI_PotionInventory::MenuOf(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= UIInventoryItems.size())
        return nullptr;
    Node* entry = UIInventoryItems[static_cast<std::size_t>(position)];
    return entry != nullptr ? entry->Child(3) : nullptr;
}

void UI_PotionInventory::OnDropButtonClicked(int itemIndex) {
    if (ProgressOfMakingPotine::isAllPlatesPlaced && notice != nullptr)
        notice->Show(kBoilingText, "NotEnough");
    if (ProgressOfMakingPotine::isAllPlatesPlaced || Tutorial::InTutorial)
        return;
    Node* menu = MenuOf(itemIndex);
    if (menu == nullptr)
        return;
    PlayCue(audioManager, "ButtonClick3");
    Potion& potion = existingPotions[static_cast<std::size_t>(itemIndex)];
    // The flag lives on the potion but speaks for its present entry: set at the first tap, cleared
    // by MakeEntry. Without it, every tap would add the listeners again.
    if (!potion.isBoilMenuListenerAdded) {
        boilButton = Node::ChildComponent<Button>(menu, 0);
        exitButton = Node::ChildComponent<Button>(menu, 1);
        if (boilButton != nullptr) {
            ButtonExtension::AddEventListener<int>(*boilButton, itemIndex,
                                                   [this](int p) { OnBoilButtonPressed(p); });
        }
        if (exitButton != nullptr) {
            ButtonExtension::AddEventListener<int>(*exitButton, itemIndex,
                                                   [this](int p) { OnExitButtonPressed(p); });
        }
        potion.isBoilMenuListenerAdded = true;
    }
    menu->SetActive(true);
}

void UI_PotionInventory::OnBoilButtonPressed(int itemIndex) {
    // Tested again here because the menu may have been opened before the plates were filled.
    if (ProgressOfMakingPotine::isAllPlatesPlaced)
        return;
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= existingPotions.size())
        return;
    // A potion already sold or handed over is not the player's to send.
    if (!existingPotions[static_cast<std::size_t>(itemIndex)].isPotionInInventory)
        return;
    PlayCue(audioManager, "ButtonClick4");
    // Cleared before the removal, which rebuilds the list from this flag, and before the save, so
    // that the potion is saved as gone.
    existingPotions[static_cast<std::size_t>(itemIndex)].isPotionInInventory = false;
    RemovePotioneIfZero(itemIndex);
    saveLoadManager.SaveGame();
    // Handlers get a reference into the vector, good only until a potion is added to it; one that
    // needs the potion longer must copy it.
    OnPotionAddedToBoil.Raise(existingPotions[static_cast<std::size_t>(itemIndex)]);
}

void UI_PotionInventory::OnExitButtonPressed(int itemIndex) {
    Node* menu = MenuOf(itemIndex);
    if (menu == nullptr)
        return;
    PlayCue(audioManager, "ButtonClick");
    menu->SetActive(false);
}

}  // namespace cauldron
