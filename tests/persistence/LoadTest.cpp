#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "core/Character.h"
#include "quests/CharacterScrollSelect.h"

namespace cauldron::testing {
namespace {

std::vector<std::string> OwnedNames(Workshop& w) {
    std::vector<std::string> names;
    for (const Item* item : w.Ingredients().existingInventoryItems)
        names.push_back(item->Name);
    return names;
}

// A file as another writer, an older game or a hand edit could leave it: names that match
// nothing, a name twice, counts of nothing.
nrbf::Save MixedFile() {
    nrbf::Save save;
    save.PotioneInventoryData = {{"Swamp Tonic", true, true, true, false, false, true},
                                 {"Lost Recipe Draught", true, true, true, true, true, true}};
    save.PotioneData = {
        {"Swamp Tonic", 3, 55}, {"Lost Recipe Draught", 2, 90}, {"Swamp Tonic", 1, 10}};
    save.ItemsData = {
        {2, "Toad Eye"}, {3, "Griffin Quill"}, {4, "Troll Moss"}, {9, "Toad Eye"}, {0, "Bat Wing"}};
    save.ItemsCapData = {{"Toad Eye", 3}, {"Griffin Quill", 2}, {"Bat Wing", 0}};
    return save;
}

// The first start-up pass applies the file before the second builds the panels' rows from it.
TEST(Loading, TheFileIsAppliedBeforeThePanelsBuildTheirRows) {
    DataFolder folder;
    WriteBytes(folder.SaveFile(), Encoded(MixedFile()));
    Workshop w(folder.Run());

    const FinalResultFormula& tonic = w.Recipe("Swamp Tonic");
    EXPECT_TRUE(tonic.IsDiscovered && tonic.FristItemDiscovered && tonic.SecondItemDiscovered);
    EXPECT_TRUE(tonic.IsOneIngridientDiscovered);

    // The potion of a recipe that no longer exists is not loaded; the others keep their order.
    const auto& potions = w.Potions().existingPotions;
    ASSERT_EQ(potions.size(), 2u);
    EXPECT_EQ(potions[0].QualityLvl, 3);
    EXPECT_EQ(potions[0].PotionPrice, 55);
    EXPECT_EQ(potions[1].QualityLvl, 1);
    EXPECT_EQ(w.Potions().UIInventoryItems.size(), 2u);

    // An unknown ingredient is skipped and the ones after it still get their quantities; a
    // name written twice keeps its first quantity and one entry.
    EXPECT_EQ(OwnedNames(w), (std::vector<std::string>{"Toad Eye", "Troll Moss"}));
    EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, 2);
    EXPECT_EQ(w.Ingredient("Troll Moss").Quantity, 4);
    EXPECT_TRUE(w.Ingredient("Troll Moss").isItemInInventory);
    EXPECT_TRUE(w.h.Shown(kIngredientRows + "Troll Moss"));

    EXPECT_EQ(w.Prices().itemsBuyedTimes, (std::map<std::string, std::int32_t>{{"Toad Eye", 3}}));
    EXPECT_EQ(w.LogLinesEndingWith("Loaded cap"),
              (std::vector<std::string>{"3Loaded cap", "2Loaded cap", "0Loaded cap"}));

    // What matched nothing is gone from the next save.
    ASSERT_TRUE(w.Save("Potion"));
    const nrbf::Save next = Decoded(folder.SaveFile());
    EXPECT_EQ(*next.PotioneData,
              (std::vector<nrbf::PotioneSaveData>{{"Swamp Tonic", 3, 55}, {"Swamp Tonic", 1, 10}}));
    EXPECT_EQ(*next.ItemsData,
              (std::vector<nrbf::ItemsSaveData>{{2, "Toad Eye"}, {4, "Troll Moss"}}));
}

TEST(Loading, AFileWithoutOwnedIngredientsStillLoadsTheRest) {
    DataFolder folder;
    nrbf::Save save = MixedFile();
    save.ItemsData.reset();
    WriteBytes(folder.SaveFile(), Encoded(save));
    Workshop w(folder.Run());
    EXPECT_TRUE(w.Ingredients().existingInventoryItems.empty());
    EXPECT_EQ(w.Potions().existingPotions.size(), 2u);
    EXPECT_TRUE(w.Recipe("Swamp Tonic").IsDiscovered);
}

// No file is a new workshop. A file of no bytes is not one the game wrote (it writes a save
// whole or not at all): something emptied it, and the progress it held is gone, so it is
// kept aside and said like any save that cannot be read, never taken silently for no save.
TEST(Loading, NoFileStartsANewGameAndAnEmptyOneIsKeptAsideAndSaid) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty file" : "no file");
        DataFolder folder;
        if (empty)
            WriteBytes(folder.SaveFile(), {});
        Workshop w(folder.Run());
        EXPECT_TRUE(w.Potions().existingPotions.empty());
        EXPECT_TRUE(w.Ingredients().existingInventoryItems.empty());
        EXPECT_TRUE(w.Prices().itemsBuyedTimes.empty());
        EXPECT_EQ(w.h.Shown("Canvas/SaveNotice/Window"), empty);
        EXPECT_EQ(KeptFiles(folder.path).size(), empty ? 1u : 0u);
        EXPECT_FALSE(std::filesystem::exists(folder.SaveFile()));
    }
}

// Each word applies its own part of the file and nothing else; any other word applies nothing.
TEST(Loading, EachWordAppliesItsOwnPart) {
    struct Case {
        const char* word;
        int potions, ingredients, caps;
        bool recipe;
    };
    const Case cases[] = {
        {"Potion", 2, 0, 0, false},
        {"PotionInventory", 0, 0, 0, true},
        {"Item", 0, 2, 0, false},
        {"ItemsCap", 0, 0, 1, false},
        {"Achivements", 0, 0, 0, false},
        {"Character", 0, 0, 0, false},
        {"potion", 0, 0, 0, false},
        {"Items", 0, 0, 0, false},
        {"", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Workshop w;
        WriteBytes(w.SaveFile(), Encoded(MixedFile()));
        w.Manager().LoadGame(c.word);
        EXPECT_EQ(w.Potions().existingPotions.size(), static_cast<std::size_t>(c.potions));
        EXPECT_EQ(w.Ingredients().existingInventoryItems.size(),
                  static_cast<std::size_t>(c.ingredients));
        EXPECT_EQ(w.Prices().itemsBuyedTimes.size(), static_cast<std::size_t>(c.caps));
        EXPECT_EQ(w.Recipe("Swamp Tonic").IsDiscovered, c.recipe);
    }
}

}  // namespace
}  // namespace cauldron::testing

namespace cauldron::testing {
namespace {

// A file that names a character, a recipe or an achievement twice (written by hand, or by
// another tool) keeps the first and says so; the later one, at its first task, would otherwise
// undo the quest progress of the first without a word.
TEST(Loading, ANameWrittenTwiceKeepsTheFirstAndSaysSo) {
    DataFolder folder;
    nrbf::Save save = MixedFile();
    save.CharacterData = {{3, "", "Zombie", "InProgress", true},
                          {1, "", "Zombie", "AtStart", true}};
    save.PotioneInventoryData = {{"Swamp Tonic", true, true, true, false, false, true},
                                 {"Swamp Tonic", false, false, false, false, false, false}};
    WriteBytes(folder.SaveFile(), Encoded(save));
    Workshop w(folder.Run());
    const auto& roster = w.h.Find<CharacterScrollSelect>().allCharacters;
    const auto zombie = std::find_if(roster.begin(), roster.end(), [](const Character* c) {
        return c != nullptr && c->CharacterName == "Zombie";
    });
    ASSERT_NE(zombie, roster.end());
    EXPECT_EQ((*zombie)->TaskID, 3);
    EXPECT_EQ((*zombie)->TaskState, "InProgress");
    EXPECT_TRUE(w.Recipe("Swamp Tonic").IsDiscovered);
    const auto said = [&w](const std::string& part) {
        return std::any_of(w.h.Log().begin(), w.h.Log().end(), [&part](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(said("CharacterData[1] names \"Zombie\" again; the first is kept"));
    EXPECT_TRUE(said("PotioneInventoryData[1] names \"Swamp Tonic\" again"));
    EXPECT_TRUE(said("ItemsData[3] names \"Toad Eye\" again"));
}

}  // namespace
}  // namespace cauldron::testing
