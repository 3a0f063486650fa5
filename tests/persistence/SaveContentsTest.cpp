#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"

namespace cauldron::testing {
namespace {

std::vector<std::string> NamesOf(const std::vector<nrbf::PotioneInventorySaveData>& recipes) {
    std::vector<std::string> names;
    for (const auto& r : recipes)
        names.push_back(r.Name.value_or("(null)"));
    return names;
}

TEST(SaveContents, AGameWithNothingOwnedStillWritesEveryRecipe) {
    Workshop w;
    w.h.ClearLog();
    ASSERT_TRUE(w.Save(""));

    const nrbf::Save save = Decoded(w.SaveFile());
    ASSERT_TRUE(save.PotioneData && save.ItemsData && save.ItemsCapData &&
                save.PotioneInventoryData);
    EXPECT_TRUE(save.PotioneData->empty());
    EXPECT_TRUE(save.ItemsData->empty());
    EXPECT_TRUE(save.ItemsCapData->empty());
    // Every character is written, met or not, in roster order, with the new-game state.
    ASSERT_TRUE(save.CharacterData && save.AchivementsData);
    std::vector<std::string> characters;
    for (const nrbf::CharacterSaveData& c : *save.CharacterData) {
        characters.push_back(c.Name.value_or(""));
        EXPECT_EQ(c.TaskID, 1);
        EXPECT_EQ(c.TaskState, std::optional<std::string>("AtStart"));
        EXPECT_EQ(c.IsDiscovered, c.Name == std::optional<std::string>("Zombie"));
    }
    std::vector<std::string> roster;
    for (const Character* c : w.Content().Characters())
        roster.push_back(c->CharacterName);
    EXPECT_EQ(characters, roster);
    // Every achievement is written, none of them taken.
    std::vector<std::string> achievements;
    for (const Achivement* a : w.Content().Achivements())
        achievements.push_back(a->AchivementName);
    std::vector<std::string> written;
    for (const nrbf::AchivementsSaveData& a : *save.AchivementsData) {
        written.push_back(a.Name.value_or(""));
        EXPECT_FALSE(a.IsRewarded) << written.back();
    }
    EXPECT_EQ(written, achievements);

    std::vector<std::string> recipes;
    for (const FinalResultFormula* r : w.Content().Recipes())
        recipes.push_back(r->Name);
    EXPECT_EQ(NamesOf(*save.PotioneInventoryData), recipes);
    EXPECT_TRUE(w.LogLinesEndingWith("Saved cap").empty());
}

TEST(SaveContents, OnlyWhatThePlayerStillOwnsIsWritten) {
    Workshop w;
    w.Buy({"Toad Eye", "Toad Eye", "Toad Eye", "Troll Moss", "Bat Wing"});
    // Two potions of one recipe with their own quality and value, and one that was sold: the
    // panel keeps it in its list, but it is no longer the player's.
    w.TakePotion("Swamp Tonic", 2, 48);
    w.TakePotion("Swamp Tonic", 4, 61);
    w.TakePotion("Swamp Tonic", 3, 50);
    w.Potions().existingPotions[2].isPotionInInventory = false;
    // An ingredient still listed with nothing left, as the new-game reset leaves them.
    w.Ingredient("Bat Wing").Quantity = 0;
    w.h.ClearLog();
    ASSERT_TRUE(w.Save("Item"));

    const nrbf::Save save = Decoded(w.SaveFile());
    EXPECT_EQ(*save.PotioneData,
              (std::vector<nrbf::PotioneSaveData>{{"Swamp Tonic", 2, 48}, {"Swamp Tonic", 4, 61}}));
    EXPECT_EQ(*save.ItemsData,
              (std::vector<nrbf::ItemsSaveData>{{3, "Toad Eye"}, {1, "Troll Moss"}}));
    EXPECT_EQ(*save.ItemsCapData, (std::vector<nrbf::ItemsCapSaveData>{
                                      {"Bat Wing", 1}, {"Toad Eye", 3}, {"Troll Moss", 1}}));
    // One line per count, in the map's order, after everything else was filled.
    EXPECT_EQ(w.LogLinesEndingWith("Saved cap"),
              (std::vector<std::string>{"1Saved cap", "3Saved cap", "1Saved cap"}));
}

// Buy, brew, take the potion, restart: everything the file holds comes back, and the first save
// of the new run writes the very same file.
TEST(SaveContents, APlayedGameComesBackWholeAfterARestart) {
    DataFolder folder;
    std::vector<std::uint8_t> before;
    {
        Workshop w(folder.Run());
        w.Buy({"Toad Eye", "Troll Moss", "Toad Eye", "Bat Wing"});
        w.Brew("Toad Eye", "Troll Moss");
        ASSERT_EQ(w.Potions().existingPotions.size(), 1u);
        ASSERT_TRUE(w.Recipe("Swamp Tonic").IsDiscovered);
        before = FileBytes(folder.SaveFile());
    }
    const nrbf::Save saved = Decoded(folder.SaveFile());
    EXPECT_EQ(saved.PotioneData->size(), 1u);

    Workshop w(folder.Run());
    const Potion& potion = w.Potions().existingPotions.at(0);
    EXPECT_EQ(potion.Name, "Swamp Tonic");
    EXPECT_EQ(potion.QualityLvl, saved.PotioneData->at(0).QualityLvl);
    EXPECT_EQ(potion.PotionPrice, saved.PotioneData->at(0).Price);
    EXPECT_EQ(potion.WrongColors, &w.Recipe("Swamp Tonic").WrongColors);
    EXPECT_TRUE(w.h.Shown(kPotionRows + "Swamp Tonic"));

    const FinalResultFormula& tonic = w.Recipe("Swamp Tonic");
    EXPECT_TRUE(tonic.IsDiscovered && tonic.FristItemDiscovered && tonic.SecondItemDiscovered);
    std::vector<std::string> owned;
    for (const Item* item : w.Ingredients().existingInventoryItems)
        owned.push_back(item->Name);
    EXPECT_EQ(owned, (std::vector<std::string>{"Toad Eye", "Bat Wing"}));
    EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, 1);
    EXPECT_TRUE(w.h.Shown(kIngredientRows + "Bat Wing"));
    EXPECT_EQ(
        w.Prices().itemsBuyedTimes,
        (std::map<std::string, std::int32_t>{{"Bat Wing", 1}, {"Toad Eye", 2}, {"Troll Moss", 1}}));

    ASSERT_TRUE(w.Save("Potion"));
    EXPECT_EQ(FileBytes(folder.SaveFile()), before);
}

}  // namespace
}  // namespace cauldron::testing
