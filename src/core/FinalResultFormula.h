#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Picture.h"

namespace cauldron {

struct Item;

// A recipe, which is also the definition of the potion it yields. Authored records live for the
// whole run and are shared by pointer; the brew, the mini-game, discovery and the save write the
// run-time fields.
struct FinalResultFormula {
    // The cauldron's tint while boiling, the right bubbles' colour, the name in the recipe book.
    Color PotionColor;
    // The colours of the wrong bubbles. Potions made from this recipe point at this very array.
    std::vector<Color> WrongColors;
    // 2, 3 or 4: how many of the four ingredient slots are used.
    std::int32_t AmountOfIngridients = 2;
    // 1..4: sets the boil time and the bubble count.
    std::int32_t lvlOfPoutine = 1;
    // Quality 1..4 of the last brew of this recipe.
    std::int32_t QualityLvl = 0;
    // Value of the last brew of this recipe, set when the brew starts.
    std::int32_t PotionPrice = 0;
    Picture Image;
    // Unique among recipes; saved potions find their recipe by it.
    std::string Name;
    // The third slot is read only when AmountOfIngridients is above 2, the fourth only at 4.
    Item* FirstIngridient = nullptr;
    bool FristItemDiscovered = false;
    Item* SecondIngridient = nullptr;
    bool SecondItemDiscovered = false;
    Item* ThirdIngridient = nullptr;
    bool ThirdItemDiscovered = false;
    Item* ForthIngridient = nullptr;
    bool ForthItemDiscovered = false;
    // The ingredients' names in ascending order, built at scene start for matching.
    std::vector<std::string> AlthbeticalNames;
    // Marks the one recipe that stands for a failed brew; matching and the recipe book skip it.
    bool IsUnsuccesfulPotion = false;
    // The recipe book shows the picture in its alternative picture slot.
    bool IsItem = false;
    bool isBoilMenuListenerAdded = false;
    bool isSellMenuListenereAdded = false;
    bool IsDiscovered = false;
    bool IsRecipeInsantiated = false;
    bool IsOneIngridientDiscovered = false;
};

}  // namespace cauldron
