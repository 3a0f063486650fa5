/*
 * Registers one look-up for the scene and searches the inventory's catalogue in list order. Both
 * ways a component can go clear the registration, but only if it is the registered one, so a
 * departing duplicate does no harm.
 */
#include "core/FindItemByName.h"

#include "core/Inventory.h"
#include "core/Item.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace cauldron {

FindItemByName* FindItemByName::Instance = nullptr;

FindItemByName::~FindItemByName() {
    if (Instance == this)
        Instance = nullptr;
}

void FindItemByName::Awake() {
    if (Instance == nullptr) {
        Instance = this;
    } else if (Instance != this) {
        GetScene().Destroy(GetNode());
    }
    // An inventory that was already wired is kept.
    if (inventory == nullptr)
        inventory = GetScene().FindObjectOfType<Inventory>(true);
}

void FindItemByName::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

Item* FindItemByName::FindItem(std::string_view name) const {
    if (inventory == nullptr)
        return nullptr;
    for (Item* item : inventory->itemList) {
        if (item != nullptr && item->Name == name)
            return item;
    }
    return nullptr;
}

}  // namespace cauldron
