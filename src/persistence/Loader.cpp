#include "persistence/Loader.h"

#include "persistence/SaveLoadManager.h"

namespace cauldron {

void Loader::Awake() {
    if (saveLoad == nullptr)
        return;
    // In the order the rest of the start-up was written against: recipe flags first.
    saveLoad->LoadGame("PotionInventory");
    saveLoad->LoadGame("Potion");
    saveLoad->LoadGame("Item");
    saveLoad->LoadGame("Achivements");
    saveLoad->LoadGame("ItemsCap");
}

}  // namespace cauldron
