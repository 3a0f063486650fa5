#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Picture.h"

namespace cauldron {

struct FinalResultFormula;

// One ingredient: a shop ingredient of the catalogue, or a potion that recipes use as an
// ingredient. Authored records live for the whole run and are shared by pointer; the game
// changes the run-time fields (counts, prices, flags) and the save file restores them.
struct Item {
    // One recipe slot that this ingredient fills and whether the player knows it. It is kept by
    // value: to change one, read the pair, set the flag and store it back at the same index.
    struct DiscoveredPotion {
        FinalResultFormula* Potion = nullptr;
        bool IngridientDiscovered = false;
    };

    // Built at scene start by discovery, one entry per recipe slot, in recipe-list order.
    std::vector<DiscoveredPotion> PotionsWhereIngridient;
    // The display name and the key that matching, look-up, the save and prices go by.
    std::string Name;
    std::int32_t id = 0;
    Picture Icon;
    // The colour of the name in the shop's detail view.
    cauldron::Color Color;
    std::int32_t Quantity = 0;
    // The shop price now; it starts at its authored value and the price dynamics take over.
    std::int32_t Price = 0;
    // The value of the ingredient when laid on a plate, and the floor of the shop price.
    std::int32_t BasePrice = 0;
    // Cleared when Price has to be recomputed.
    bool IsUpdated = true;
    bool isItemInInventory = false;
    bool isBoilMenuListenerAdded = false;
};

}  // namespace cauldron
