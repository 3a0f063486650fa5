/*
 * Appends the catalogue's pointers, so both lists share the same items.
 */
#include "core/Inventory.h"

namespace cauldron {

void Inventory::Awake() {
    allItemsList.insert(allItemsList.end(), itemList.begin(), itemList.end());
}

}  // namespace cauldron
