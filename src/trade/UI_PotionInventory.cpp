#include "trade/UI_PotionInventory.h"

#include <algorithm>
#include <cmath>

#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "core/FlashNotice.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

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
    UIInventoryItems.resize(existingPotions.size(), nullptr);
    if (shownStale_) {
        shown_.clear();
        for (std::size_t p = 0; p < existingPotions.size(); ++p) {
            if (existingPotions[p].isPotionInInventory)
                shown_.push_back(p);
        }
        shownStale_ = false;
    }
    Node& content = *InventoryScrollView;
    auto* layout = content.GetComponent<LayoutGroup>();
    const bool across =
        layout == nullptr || layout->direction == LayoutGroup::Direction::Horizontal;
    const RectTransform& shape = ItemTemplate->rect;
    const float spacing = layout != nullptr ? layout->spacing : 0.0f;
    const float padding = layout != nullptr ? layout->padding : 0.0f;
    const float pitch =
        (across ? shape.sizeDelta.x * shape.localScale.x : shape.sizeDelta.y * shape.localScale.y) +
        spacing;

    // The part of the content in view, in the content's own units from its start.
    std::size_t first = 0;
    std::size_t last = shown_.size();
    const Node* view = content.Parent();
    if (view != nullptr && pitch > 0.0f) {
        const Rect seen = view->CanvasRect();
        const Rect whole = content.CanvasRect();
        const float length = across ? content.rect.sizeDelta.x : content.rect.sizeDelta.y;
        const float shownLength = across ? whole.w : whole.h;
        // Canvas pixels per content unit, 1 unless the content is scaled.
        const float scale = length > 0.0f && shownLength > 0.0f ? shownLength / length : 1.0f;
        const float from = ((across ? seen.x - whole.x : seen.y - whole.y) / scale) - padding;
        const float to = from + (across ? seen.w : seen.h) / scale;
        const auto clampRank = [&](float rank) {
            return static_cast<std::size_t>(
                std::clamp(rank, 0.0f, static_cast<float>(shown_.size())));
        };
        const std::size_t spare = kSpareEntries;
        const std::size_t lo = clampRank(std::floor(from / pitch));
        first = lo > spare ? lo - spare : 0;
        last = std::min(shown_.size(), clampRank(std::ceil(to / pitch)) + spare);
        if (last < first)
            last = first;
    }

    // Entries of potions no longer owned or out of range go; the ones in range come.
    bool changed = false;
    for (const std::size_t p : built_) {
        Node*& entry = UIInventoryItems[p];
        if (entry == nullptr)
            continue;
        const auto rank = std::lower_bound(shown_.begin(), shown_.end(), p);
        const bool keep = rank != shown_.end() && *rank == p &&
                          static_cast<std::size_t>(rank - shown_.begin()) >= first &&
                          static_cast<std::size_t>(rank - shown_.begin()) < last;
        if (!keep) {
            // Hidden at once: the layout and the taps of this frame pass it by.
            entry->SetActive(false);
            GetScene().Destroy(*entry);
            entry = nullptr;
            changed = true;
        }
    }
    built_.clear();
    const bool templateShown = ItemTemplate->ActiveSelf();
    for (std::size_t r = first; r < last; ++r) {
        const std::size_t p = shown_[r];
        built_.push_back(p);
        if (UIInventoryItems[p] != nullptr)
            continue;
        // A copy of a hidden template would start hidden.
        ItemTemplate->SetActive(true);
        UIInventoryItems[p] = &MakeEntry(p);
        changed = true;
    }
    ItemTemplate->SetActive(templateShown);
    if (layout != nullptr) {
        layout->leading = static_cast<float>(first) * pitch;
        layout->trailing = static_cast<float>(shown_.size() - last) * pitch;
    }
    if (!changed)
        return;
    // In the order shown, straight after the template.
    std::size_t at = 1;
    for (std::size_t r = first; r < last; ++r)
        UIInventoryItems[shown_[r]]->SetSiblingIndex(at++);
    if (layout != nullptr)
        layout->Arrange();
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
    UIInventoryItems.push_back(nullptr);
    shownStale_ = true;
    FollowView();
    ItemTemplate->SetActive(false);
    saveLoadManager.SaveGame();
}

void UI_PotionInventory::RemovePotioneIfZero(int itemIndex) {
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= UIInventoryItems.size())
        return;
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
    if (ProgressOfMakingPotine::isAllPlatesPlaced)
        return;
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= existingPotions.size())
        return;
    // A potion already sold or handed over is not the player's to send.
    if (!existingPotions[static_cast<std::size_t>(itemIndex)].isPotionInInventory)
        return;
    PlayCue(audioManager, "ButtonClick4");
    existingPotions[static_cast<std::size_t>(itemIndex)].isPotionInInventory = false;
    RemovePotioneIfZero(itemIndex);
    saveLoadManager.SaveGame();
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
