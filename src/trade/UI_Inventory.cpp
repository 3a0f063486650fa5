/*
 * Shows the owned ingredients as entries in a scroll view and lets the player send them to the
 * boil one unit at a time. existingInventoryItems and UIInventoryItems run in parallel: the same
 * position holds an item and its entry, so additions and removals must touch both. Start and
 * AddItem clone entries from the template through MakeEntry. Buttons carry the item's id, which
 * PositionOf turns into a current position at each click. The drop button opens an entry's menu,
 * the boil button there takes one unit, raises OnItemAddToBoil and saves, and an entry that runs
 * out is removed.
 */
#include "trade/UI_Inventory.h"

#include <limits>
#include <string>

#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "core/FlashNotice.h"
#include "core/Inventory.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

namespace {

const char* Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

bool UI_Inventory::Refusing() const {
    return ProgressOfMakingPotine::isAllPlatesPlaced ||
           (isAnimatingThrow != nullptr && *isAnimatingThrow);
}

void UI_Inventory::Start() {
    if (inventory != nullptr) {
        // The purchase handler picks AddCurrentItemToInventory or AddItem by this flag. It is
        // cleared everywhere first and set again only for items that get an entry, because a
        // leftover true would send a purchase to a search that finds no entry and adds nothing.
        for (Item* item : inventory->itemList)
            item->isItemInInventory = false;
    }
    if (InventoryScrollView == nullptr)
        return;
    ItemTemplate = InventoryScrollView->Child(0);
    if (ItemTemplate == nullptr)
        return;
    // The load may hand over emptied ingredients; they get no entry.
    for (std::size_t i = 0; i < existingInventoryItems.size();) {
        Item* item = existingInventoryItems[i];
        if (item == nullptr || item->Quantity <= 0) {
            existingInventoryItems.erase(existingInventoryItems.begin() +
                                         static_cast<std::ptrdiff_t>(i));
            continue;
        }
        UIInventoryItems.push_back(&MakeEntry(*item));
        // The new entry's menu has no listeners yet. A leftover true here would make
        // OnDropButtonClicked skip adding them and leave the boil and exit buttons dead.
        item->isBoilMenuListenerAdded = false;
        item->isItemInInventory = true;
        ++i;
    }
    ItemTemplate->SetActive(false);
}

// Relies on the template's child order: icon, count, drop button, and at index 3 the menu that
// MenuOf returns. g and dropButton are overwritten by each call, so they refer to the latest entry
// only.
Node& UI_Inventory::MakeEntry(Item& item) {
    g = &GetScene().Instantiate(*ItemTemplate, *InventoryScrollView);
    g->SetName(item.Name);
    if (auto* icon = Node::ChildComponent<Image>(g, 0))
        icon->picture = item.Icon;
    if (auto* count = Node::ChildComponent<Label>(g, 1))
        count->text = std::to_string(item.Quantity);
    dropButton = Node::ChildComponent<Button>(g, 2);
    if (dropButton != nullptr) {
        ButtonExtension::AddEventListener<int>(*dropButton, item.id,
                                               [this](int id) { OnDropButtonClicked(id); });
    }
    return *g;
}

// Stays at the largest value once there, since adding one to it would be signed overflow.
std::int32_t UI_Inventory::OneMore(std::int32_t quantity) {
    return quantity < std::numeric_limits<std::int32_t>::max() ? quantity + 1 : quantity;
}

void UI_Inventory::AddItem(Item& item) {
    if (InventoryScrollView == nullptr)
        return;
    ItemTemplate = InventoryScrollView->Child(0);
    if (ItemTemplate == nullptr)
        return;
    ItemTemplate->SetActive(true);
    item.Quantity = OneMore(item.Quantity);
    item.isItemInInventory = true;
    item.isBoilMenuListenerAdded = false;
    existingInventoryItems.push_back(&item);
    UIInventoryItems.push_back(&MakeEntry(*existingInventoryItems.back()));
    ItemTemplate->SetActive(false);
}

void UI_Inventory::AddCurrentItemToInventory(Item& item) {
    for (std::size_t k = 0; k < existingInventoryItems.size(); ++k) {
        Item* owned = existingInventoryItems[k];
        if (owned == nullptr || owned->Name != item.Name)
            continue;
        owned->Quantity = OneMore(owned->Quantity);
        Node* entry = k < UIInventoryItems.size() ? UIInventoryItems[k] : nullptr;
        if (auto* count = Node::ChildComponent<Label>(entry, 1))
            count->text = std::to_string(owned->Quantity);
        if (entry != nullptr)
            entry->SetActive(true);
    }
}

// Searches from the end, so the newest entry wins if an id occurs twice. Testing k before lowering
// it lets the unsigned counter reach 0 and skips an empty list.
int UI_Inventory::PositionOf(std::int32_t id) const {
    for (std::size_t k = existingInventoryItems.size(); k-- > 0;) {
        if (existingInventoryItems[k] != nullptr && existingInventoryItems[k]->id == id) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

Node* UI_Inventory::MenuOf(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= UIInventoryItems.size())
        return nullptr;
    Node* entry = UIInventoryItems[static_cast<std::size_t>(position)];
    return entry != nullptr ? entry->Child(3) : nullptr;
}

void UI_Inventory::OnDropButtonClicked(int itemIndex) {
    DebugLog& log = GetPlatform().log;
    if (Refusing()) {
        log.Log(std::string(Flag(ProgressOfMakingPotine::isAllPlatesPlaced)) + " " +
                Flag(isAnimatingThrow != nullptr && *isAnimatingThrow));
        if (ProgressOfMakingPotine::isAllPlatesPlaced && notice != nullptr)
            notice->Show(kBoilingText, "NotEnough");
        return;
    }
    PlayCue(audioManager, "ButtonClick3");
    const int position = PositionOf(itemIndex);
    log.Log(std::to_string(position) + "Drop button ");
    // An id without an entry cannot come from a live button; there is nothing to open.
    Node* menu = MenuOf(position);
    if (menu == nullptr)
        return;
    Item& item = *existingInventoryItems[static_cast<std::size_t>(position)];
    // Listeners are added on the first opening only. Adding them at each one would stack them, and
    // a single press would then take several units.
    if (!item.isBoilMenuListenerAdded) {
        boilButton = Node::ChildComponent<Button>(menu, 0);
        exitBoiling = Node::ChildComponent<Button>(menu, 1);
        if (boilButton != nullptr) {
            ButtonExtension::AddEventListener<int>(*boilButton, itemIndex,
                                                   [this](int id) { OnBoilButtonPressed(id); });
        }
        if (exitBoiling != nullptr) {
            ButtonExtension::AddEventListener<int>(
                *exitBoiling, itemIndex, [this](int id) { OnExitBoilingButtonPressed(id); });
        }
        item.isBoilMenuListenerAdded = true;
    }
    menu->SetActive(true);
}

void UI_Inventory::OnBoilButtonPressed(int itemIndex) {
    const int position = PositionOf(itemIndex);
    // Asked again here because the plates can fill up, or a throw can start, while the menu is
    // already open.
    if (Refusing())
        return;
    Node* menu = MenuOf(position);
    if (menu == nullptr)
        return;
    PlayCue(audioManager, "ButtonClick4");
    Item& item = *existingInventoryItems[static_cast<std::size_t>(position)];
    // Lowered before the raise, so subscribers see what is left; the save comes after it, so it
    // follows whatever they did.
    item.Quantity -= 1;
    OnItemAddToBoil.Raise(item);
    // A subscriber may have changed the panel; find the entry again rather than trust the
    // position taken before the raise.
    const int now = PositionOf(itemIndex);
    menu = MenuOf(now);
    // Going from 1 to 0 removes the entry; going from 2 to 1 only rewrites its count. The menu is
    // closed before RemoveItemIfZero, which would otherwise find it open and play a closing click
    // on top of the boil sound.
    if (item.Quantity < 1) {
        if (menu != nullptr)
            menu->SetActive(false);
        if (now >= 0)
            RemoveItemIfZero(now);
        saveLoadManager.SaveGame();
    } else {
        saveLoadManager.SaveGame();
        if (now >= 0) {
            if (auto* count = Node::ChildComponent<Label>(
                    UIInventoryItems[static_cast<std::size_t>(now)], 1)) {
                count->text = std::to_string(item.Quantity);
            }
        }
        if (menu != nullptr)
            menu->SetActive(false);
    }
}

void UI_Inventory::OnExitBoilingButtonPressed(int itemIndex) {
    Node* menu = MenuOf(PositionOf(itemIndex));
    if (menu == nullptr || !menu->ActiveSelf())
        return;
    PlayCue(audioManager, "ButtonClick");
    menu->SetActive(false);
}

// Takes a position, not an id as the button handlers do, and leaves checking the quantity to the
// caller.
void UI_Inventory::RemoveItemIfZero(int itemIndex) {
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= existingInventoryItems.size())
        return;
    // Every open menu closes as its exit button would close it.
    for (Node* entry : UIInventoryItems) {
        Node* menu = entry != nullptr ? entry->Child(3) : nullptr;
        if (menu == nullptr || !menu->ActiveSelf())
            continue;
        PlayCue(audioManager, "ButtonClick");
        menu->SetActive(false);
    }
    const auto at = static_cast<std::size_t>(itemIndex);
    // With the flag off, the next purchase goes through AddItem and gets a fresh entry.
    if (existingInventoryItems[at] != nullptr)
        existingInventoryItems[at]->isItemInInventory = false;
    existingInventoryItems.erase(existingInventoryItems.begin() + static_cast<std::ptrdiff_t>(at));
    if (at < UIInventoryItems.size()) {
        if (UIInventoryItems[at] != nullptr)
            GetScene().Destroy(*UIInventoryItems[at]);
        UIInventoryItems.erase(UIInventoryItems.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

}  // namespace cauldron
