#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/CauldronKeeper.h"
#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/Item.h"
#include "platform/Label.h"
#include "support/Harness.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

namespace fs = std::filesystem;

void Lay(Harness& h, const std::string& name) {
    Item* item = h.Session().Content().FindIngredient(name);
    ASSERT_NE(item, nullptr) << name;
    h.Find<BoilingIngridients>().OnItemAddedToBoil(*item);
}

void WriteCauldron(const fs::path& folder, const std::string& text) {
    fs::create_directories(folder);
    std::ofstream(folder / CauldronKeeper::kFileName) << text;
}

std::string Laid(Harness& h) {
    std::string names;
    auto& plates = h.Find<BoilingIngridients>();
    for (const auto& slot : plates.CurrentSlots()) {
        if (slot.isPlaced)
            names += (names.empty() ? "" : ", ") + slot.laid.name;
    }
    return names;
}

// A quit mid-boil keeps the bubbles already judged with their marks: the next run neither
// forgets the missed ones nor judges them again, and the quality at the end counts them.
TEST(CauldronKeeper, BubblesJudgedBeforeAQuitKeepTheirMarks) {
    Harness h;
    Lay(h, "Toad Eye");
    Lay(h, "Troll Moss");
    ASSERT_TRUE(h.Find<ProgressOfMakingPotine>().IsBoiling());
    // Nothing tapped for 12 s: the right bubbles that burst on their own went bad.
    h.Wait(12);
    const MiniGameWhenBoil::Tally before = h.Find<MiniGameWhenBoil>().Progress();
    const int ticks = h.Find<ProgressOfMakingPotine>().current;
    ASSERT_GT(before.judged, 0);
    ASSERT_GT(before.bad, 0);
    ASSERT_TRUE(before.adOffered);

    h.Restart();
    auto& brew = h.Find<ProgressOfMakingPotine>();
    const MiniGameWhenBoil::Tally after = h.Find<MiniGameWhenBoil>().Progress();
    EXPECT_TRUE(brew.IsBoiling());
    EXPECT_EQ(brew.current, ticks);
    EXPECT_EQ(after.bubbles, before.bubbles);
    EXPECT_EQ(after.judged, before.judged);
    EXPECT_EQ(after.bad, before.bad);
    EXPECT_TRUE(after.adOffered);
    EXPECT_EQ(Laid(h), "Toad Eye, Troll Moss");

    // The rest boils untouched; every right bubble of the whole boil that got away counts.
    auto& mini = h.Find<MiniGameWhenBoil>();
    int badLater = 0;
    for (int i = 0; i < 60 * 30 && !h.Shown("Canvas/Brewing/Result"); ++i) {
        int bad = 0;
        for (Node* bubble : mini.AllBubbles)
            bad += bubble->GetComponent<BubbleBehaiviour>()->isBadBall ? 1 : 0;
        badLater = bad;
        h.Frames(1);
    }
    ASSERT_TRUE(h.Shown("Canvas/Brewing/Result"));
    EXPECT_EQ(mini.amountOfBadBubbles, static_cast<float>(before.bad + badLater));
    EXPECT_EQ(brew.finalResult->QualityLvl,
              MiniGameWhenBoil::QualityForShare(mini.amountOfBadBubbles /
                                                static_cast<float>(before.bubbles) * 100.0f));
}

// A failed brew waiting on its card across a restart taught its lesson once: the reveal is in
// the save, and the restored card reveals nothing more.
TEST(CauldronKeeper, AFailedBrewWaitingAcrossARestartRevealsOnce) {
    Harness h;
    Lay(h, "Bat Wing");
    Lay(h, "Toad Eye");
    for (int i = 0; i < 60 * 30 && !h.Shown("Canvas/Brewing/Result"); ++i)
        h.Frames(1);
    ASSERT_TRUE(h.Shown("Canvas/Brewing/Result"));
    ASSERT_EQ(h.Find<ProgressOfMakingPotine>().finalResult,
              h.Find<ProgressOfMakingPotine>().UnsuccessfulPotion);

    h.Restart();
    h.ClearLog();
    h.Frames(2);
    auto& brew = h.Find<ProgressOfMakingPotine>();
    EXPECT_TRUE(h.Shown("Canvas/Brewing/Result"));
    EXPECT_EQ(brew.finalResult, brew.UnsuccessfulPotion);
    EXPECT_FALSE(brew.IsBoiling());
    EXPECT_FALSE(h.Shown("Canvas/Discovery/Window"));
    h.Tap("Canvas/Brewing/Result");
    EXPECT_FALSE(h.Shown("Canvas/Brewing/Result"));
    EXPECT_FALSE(ProgressOfMakingPotine::isAllPlatesPlaced);
    EXPECT_TRUE(h.Shown("Canvas/Potions/List/Content/" + brew.UnsuccessfulPotion->Name));
    EXPECT_EQ(Laid(h), "");
}

// What the file says is outside input: whatever it holds, nothing the player owned is lost and
// the game starts.
TEST(CauldronKeeper, AFileThatCannotBeUsedWholeLosesNothing) {
    struct Case {
        const char* what;
        const char* file;
        const char* laid;
        const char* satchel;  // the Toad Eye count shown, or "" for no entry
        bool keptAside;
    };
    const Case cases[] = {
        {"not JSON", "{\"Plates\": [", "", "", true},
        {"a brew of a recipe this game lacks",
         R"({"Plates":[{"Slot":0,"Ingredient":"Toad Eye","Value":20},)"
         R"({"Slot":1,"Ingredient":"Toad Eye","Value":20}],"Boil":{"Recipe":"Elixir of Nowhere"}})",
         "", "2", false},
        {"a plate beyond the cauldron",
         R"({"Plates":[{"Slot":7,"Ingredient":"Toad Eye","Value":20}]})", "Toad Eye", "", false},
        {"more things than plates",
         R"({"Plates":[{"Slot":0,"Ingredient":"Troll Moss","Value":24},)"
         R"({"Slot":0,"Ingredient":"Toad Eye","Value":20},)"
         R"({"Slot":1,"Ingredient":"Toad Eye","Value":-5}]})",
         "Troll Moss, Toad Eye", "1", false},
        {"an ingredient this game lacks",
         R"({"Plates":[{"Slot":0,"Ingredient":"Unicorn Hair","Value":20}]})", "", "", false},
    };
    for (const Case& c : cases) {
        const fs::path folder = FreshTempFolder("cauldron-file");
        WriteCauldron(folder, c.file);
        Harness::Options options;
        options.dataFolder = folder;
        Harness h(options);
        h.Frames(1);
        EXPECT_EQ(Laid(h), c.laid) << c.what;
        const std::string entry = "Canvas/Ingredients/List/Content/Toad Eye/Count";
        EXPECT_EQ(h.Find(entry) != nullptr ? h.Get<Label>(entry).text : "", c.satchel) << c.what;
        bool aside = false;
        for (const auto& e : fs::directory_iterator(folder))
            aside |= e.path().filename().string().rfind("cauldron.json.unreadable-", 0) == 0;
        EXPECT_EQ(aside, c.keptAside) << c.what;
        // Two Toad Eyes and a Troll Moss with the sum of their values, never a negative one.
        if (std::string(c.what) == "more things than plates") {
            EXPECT_TRUE(h.Find<ProgressOfMakingPotine>().IsBoiling()) << c.what;
            EXPECT_EQ(h.Find<ProgressOfMakingPotine>().finalResult->PotionPrice,
                      static_cast<int>(static_cast<float>(24 + 20) * 1.1f))
                << c.what;
        }
        h.Frames(1);
    }
}

// The tour lays its own ingredients and waits for their brew: a tap on a plate takes nothing
// back while it runs, and after it the same tap does.
TEST(PlateTakeBack, WaitsForTheTourToEnd) {
    Harness h;
    Lay(h, "Toad Eye");
    Tutorial::InTutorial = true;
    h.Tap("Canvas/Brewing/Plates/Plate1_1");
    EXPECT_EQ(Laid(h), "Toad Eye");
    Tutorial::InTutorial = false;
    h.Tap("Canvas/Brewing/Plates/Plate1_1");
    EXPECT_EQ(Laid(h), "");
    EXPECT_EQ(h.Get<Label>("Canvas/Ingredients/List/Content/Toad Eye/Count").text, "1");
    EXPECT_TRUE(h.Find<ProgressOfMakingPotine>().NameOfIngridients.empty());
}

}  // namespace
}  // namespace cauldron::testing
