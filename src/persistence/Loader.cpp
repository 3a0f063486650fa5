#include "persistence/Loader.h"

#include "persistence/SaveLoadManager.h"

namespace cauldron {

void Loader::Awake() {
    if (saveLoad == nullptr)
        return;
    // The recipe flags first: whatever is built from potions and ingredients may ask them.
    saveLoad->LoadGame("PotionInventory");
    saveLoad->LoadGame("Potion");
    saveLoad->LoadGame("Item");
    saveLoad->LoadGame("Achivements");
    saveLoad->LoadGame("ItemsCap");
}

}  // namespace cauldron
