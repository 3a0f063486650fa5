/*
 * Checks the two ways to make a Potion: from a recipe as it stands after a brew, and from saved
 * values plus a list of recipes. Either way the potion holds its own quality and price but only
 * points at the recipe's wrong colours, so the recipe must outlive the potion. FromSave finds the
 * recipe by name and gives an empty result when none matches.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/Potion.h"

namespace cauldron {
namespace {

FinalResultFormula Recipe(const char* name) {
    FinalResultFormula recipe;
    recipe.Name = name;
    // The result of FromHex is dereferenced without a check, so the colours written here must be
    // ones it can parse.
    recipe.PotionColor = *Color::FromHex("#e02f3c");
    recipe.WrongColors = {*Color::FromHex("#1a3f9e"), *Color::FromHex("#f5d76e")};
    recipe.Image = Picture{"potions/flask_heart.svg?ff00ff=e02f3c"};
    return recipe;
}

TEST(Potion, EachBrewKeepsItsOwnQualityAndValue) {
    FinalResultFormula recipe = Recipe("Health Potion");
    recipe.QualityLvl = 2;
    recipe.PotionPrice = 61;
    const Potion first = Potion::FromRecipe(recipe);
    // The same recipe object is changed between the brews. A potion that read its values through
    // the recipe would now show 4 and 70 for the first brew as well.
    recipe.QualityLvl = 4;
    recipe.PotionPrice = 70;
    const Potion second = Potion::FromRecipe(recipe);

    EXPECT_EQ(first.QualityLvl, 2);
    EXPECT_EQ(first.PotionPrice, 61);
    EXPECT_EQ(second.QualityLvl, 4);
    EXPECT_EQ(second.PotionPrice, 70);
    EXPECT_EQ(second.Name, "Health Potion");
    EXPECT_EQ(second.Image, recipe.Image);
    EXPECT_EQ(second.PotionColor, recipe.PotionColor);
    EXPECT_TRUE(second.isPotionInInventory);
    EXPECT_FALSE(second.isBoilMenuListenerAdded);
    EXPECT_FALSE(second.isSellMenuListenereAdded);
}

TEST(Potion, SharesTheRecipesWrongColoursRatherThanCopyingThem) {
    FinalResultFormula recipe = Recipe("Health Potion");
    const Potion brewed = Potion::FromRecipe(recipe);
    FinalResultFormula* list[] = {&recipe};
    const auto saved = Potion::FromSave(list, "Health Potion", 3, 50);
    ASSERT_TRUE(saved);

    // Equal addresses mean that both potions use the vector inside the recipe, so the colour
    // written to it below shows through brewed.
    EXPECT_EQ(brewed.WrongColors, &recipe.WrongColors);
    EXPECT_EQ(saved->WrongColors, &recipe.WrongColors);
    recipe.WrongColors[0] = Color::White();
    EXPECT_EQ((*brewed.WrongColors)[0], Color::White());
}

TEST(Potion, FromSaveTakesQualityAndValueFromTheSaveAndTheRestFromTheRecipe) {
    FinalResultFormula health = Recipe("Health Potion");
    FinalResultFormula sleep = Recipe("Sleeping Draught");
    sleep.Image = Picture{"potions/vial.svg"};
    // The recipe's 1 and 999 differ from the saved 3 and 62, so a value taken from the wrong place
    // would show.
    sleep.QualityLvl = 1;
    sleep.PotionPrice = 999;
    FinalResultFormula* recipes[] = {&health, &sleep};

    const auto potion = Potion::FromSave(recipes, "Sleeping Draught", 3, 62);
    ASSERT_TRUE(potion);
    EXPECT_EQ(potion->Name, "Sleeping Draught");
    EXPECT_EQ(potion->Image.key, "potions/vial.svg");
    EXPECT_EQ(potion->QualityLvl, 3);
    EXPECT_EQ(potion->PotionPrice, 62);
    EXPECT_TRUE(potion->isPotionInInventory);

    // Names match exactly; a saved potion whose recipe is gone is skipped.
    EXPECT_FALSE(Potion::FromSave(recipes, "sleeping draught", 3, 62));
    EXPECT_FALSE(Potion::FromSave(recipes, "Dusk Tonic", 3, 62));
}

TEST(Potion, FromSaveKeepsADamagedQualityAndValueInRange) {
    FinalResultFormula recipe = Recipe("Health Potion");
    FinalResultFormula* recipes[] = {&recipe};
    struct Case {
        int quality, price, expectedQuality, expectedPrice;
    };
    // Quality is held to 1 to 4 and the price to 0 or more: 0 and -7 become 1, 5 becomes 4, and a
    // price of -3 becomes 0. The last case sits on both lower limits and passes unchanged.
    for (const Case& c : {Case{0, 10, 1, 10}, Case{-7, 10, 1, 10}, Case{5, 10, 4, 10},
                          Case{4, -3, 4, 0}, Case{1, 0, 1, 0}}) {
        const auto potion = Potion::FromSave(recipes, "Health Potion", c.quality, c.price);
        ASSERT_TRUE(potion);
        EXPECT_EQ(potion->QualityLvl, c.expectedQuality) << "saved " << c.quality;
        EXPECT_EQ(potion->PotionPrice, c.expectedPrice) << "saved " << c.price;
    }
}

}  // namespace
}  // namespace cauldron
