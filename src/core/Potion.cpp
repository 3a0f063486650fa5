#include "core/Potion.h"

#include <algorithm>

namespace cauldron {

namespace {

// Name, picture and colours come from the recipe on both ways of making a potion.
Potion LikeRecipe(const FinalResultFormula& recipe) {
    Potion potion;
    potion.PotionColor = recipe.PotionColor;
    potion.WrongColors = &recipe.WrongColors;
    potion.Image = recipe.Image;
    potion.Name = recipe.Name;
    potion.isPotionInInventory = true;
    return potion;
}

}  // namespace

Potion Potion::FromRecipe(const FinalResultFormula& recipe) {
    Potion potion = LikeRecipe(recipe);
    potion.QualityLvl = recipe.QualityLvl;
    potion.PotionPrice = recipe.PotionPrice;
    return potion;
}

std::optional<Potion> Potion::FromSave(std::span<FinalResultFormula* const> recipes,
                                       std::string_view savedName, std::int32_t savedQuality,
                                       std::int32_t savedPrice) {
    const auto found = std::find_if(
        recipes.begin(), recipes.end(),
        [&](const FinalResultFormula* r) { return r != nullptr && r->Name == savedName; });
    if (found == recipes.end())
        return std::nullopt;
    Potion potion = LikeRecipe(**found);
    // The potion panel picks one of four quality badges by this number and the sell shop prices
    // by it, so an edited or damaged save must not carry it out of range.
    potion.QualityLvl = std::clamp<std::int32_t>(savedQuality, 1, 4);
    potion.PotionPrice = std::max<std::int32_t>(savedPrice, 0);
    return potion;
}

}  // namespace cauldron
