#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FinalResultFormula.h"
#include "platform/Color.h"
#include "platform/Picture.h"

namespace cauldron {

// One brewed potion that the player owns. It keeps the quality and value of its own brew, while
// its recipe only remembers the latest brew.
struct Potion {
    Color PotionColor;
    // The recipe's own array, shared rather than copied: it points into the recipe record, which
    // outlives every potion.
    const std::vector<Color>* WrongColors = nullptr;
    std::int32_t QualityLvl = 0;
    std::int32_t PotionPrice = 0;
    Picture Image;
    std::string Name;
    bool isBoilMenuListenerAdded = false;
    bool isSellMenuListenereAdded = false;
    // Cleared once the potion is sent to the cauldron or sold.
    bool isPotionInInventory = false;

    // The potion of a finished brew, taken when the player collects it: the recipe's quality and
    // value as they stand at that moment.
    static Potion FromRecipe(const FinalResultFormula& recipe);

    // A potion read back from the save file: the first recipe named savedName supplies name,
    // picture and colours, the save its quality and value. Nothing when no recipe has that name.
    // The file is outside input, so the quality is kept within 1..4 and the value at or above 0.
    static std::optional<Potion> FromSave(std::span<FinalResultFormula* const> recipes,
                                          std::string_view savedName, std::int32_t savedQuality,
                                          std::int32_t savedPrice);
};

}  // namespace cauldron
