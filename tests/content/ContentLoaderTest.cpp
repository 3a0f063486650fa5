#include <utility>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"
#include "content/ContentLoader.h"

namespace cauldron {
namespace {

TEST(ContentLoader, LinksRecipesToTheirIngredientsAndPotionsToTheirRecipes) {
    test::ContentFolder folder;
    folder.Write();
    GameContent loaded = ContentLoader::Load(folder.Path(), folder.Assets());
    // Components keep pointers into the content from start-up on; moving it must not break them.
    const GameContent content = std::move(loaded);

    ASSERT_EQ(content.Catalogue().size(), 4u);
    EXPECT_EQ(content.Catalogue()[1]->Name, "Moonpetal");
    EXPECT_EQ(content.Catalogue()[1]->Price, 40);
    EXPECT_TRUE(content.Catalogue()[1]->IsUpdated);

    const FinalResultFormula* sunrise = content.FindRecipe("Sunrise Tonic");
    const FinalResultFormula* night = content.FindRecipe("Night Draught");
    ASSERT_NE(sunrise, nullptr);
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(sunrise->FirstIngridient, content.Catalogue()[0]);
    EXPECT_EQ(sunrise->ThirdIngridient, nullptr);
    EXPECT_EQ(night->AmountOfIngridients, 3);
    EXPECT_EQ(night->ThirdIngridient, content.Catalogue()[0]);

    // The potion laid as an ingredient is its own record, shown with the potion's picture and
    // worth what a brew of it is worth from shop ingredients: (20 + 35) * 1.1 = 60.5.
    ASSERT_EQ(content.PotionIngredients().size(), 1u);
    const Item* potion = content.PotionIngredients()[0];
    EXPECT_EQ(night->FirstIngridient, potion);
    EXPECT_EQ(potion->Name, "Sunrise Tonic");
    EXPECT_EQ(potion->Icon, sunrise->Image);
    EXPECT_EQ(potion->Color, sunrise->PotionColor);
    EXPECT_EQ(potion->BasePrice, 60);
    EXPECT_EQ(potion->Price, 60);

    ASSERT_NE(content.UnsuccessfulRecipe(), nullptr);
    EXPECT_EQ(content.UnsuccessfulRecipe()->Name, "Failed Brew");
    EXPECT_EQ(content.UnsuccessfulRecipe()->Image.key, "potions/failed.svg");
    EXPECT_EQ(content.Recipes().back(), content.UnsuccessfulRecipe());

    // Ranges are kept by level, whatever order they were written in.
    EXPECT_EQ(content.Scene().MiniGame.CountsForLevel(3)->Min, 4);
    EXPECT_EQ(content.Scene().MiniGame.CountsForLevel(4)->Max, 9);
    EXPECT_EQ(content.Scene().MiniGame.CountsForLevel(5), nullptr);
    EXPECT_EQ(content.Scene().Shop.MinutesToUpdateCap, 30);
    EXPECT_EQ(content.Sounds().size(), SoundCue::RequiredNames().size());
}

}  // namespace
}  // namespace cauldron
