/*
 * Drives brewing from ingredients to finished potion, either by laying items on the plates or by
 * reporting names and values straight to the controller. Filling the last plate, or pressing the
 * boil button when some stay empty, picks a recipe and starts the boil; its end shows the result
 * card, and tapping the card takes the potion and clears the plates. The plate counts and the
 * all-placed flag are static, shared by plates, controller and tests, so the tests build a new
 * fixture per case. Recipe choice, price, sounds, log and event order are checked along the way.
 */
#include <algorithm>

#include "BrewingFixture.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace cauldron::testing {
namespace {

// Drops the bubble taps and keeps the other sounds in order, so a test can compare an exact list
// however many bubbles were tapped.
std::vector<std::string> Cues(const std::vector<std::string>& sounds) {
    std::vector<std::string> out;
    for (const auto& s : sounds) {
        if (s != "BubbleTap")
            out.push_back(s);
    }
    return out;
}

// Follows one brew through its whole life. The brew starts by itself once both plates are filled,
// and the last checks show that taking the potion brings plates, names and bar back to empty.
TEST(Brew, TwoIngredientsOfARecipeBrewItFromPlatesToTakenPotion) {
    BrewingFixture f;
    FinalResultFormula& recipe = f.RecipeOf(1, 2);
    std::vector<FinalResultFormula*> taken;
    std::vector<int> cleared;
    f.brew.OnPotionAddToInventory.Subscribe(nullptr, nullptr,
                                            [&](FinalResultFormula& r) { taken.push_back(&r); });
    f.brew.OnClearPlates.Subscribe(nullptr, nullptr, [&](int n) { cleared.push_back(n); });

    std::vector<Item*> items = f.IngredientsOf(recipe);
    std::reverse(items.begin(), items.end());  // order of laying does not matter
    f.Lay({items[0]});
    EXPECT_FALSE(ProgressOfMakingPotine::isAllPlatesPlaced);
    f.Lay({items[1]});
    EXPECT_TRUE(ProgressOfMakingPotine::isAllPlatesPlaced);
    EXPECT_EQ(f.brew.finalResult, &recipe);
    EXPECT_TRUE(recipe.IsDiscovered);  // known from the brew start
    const auto sum = items[0]->BasePrice + items[1]->BasePrice;
    // The price is the ingredient sum plus a tenth, worked out in single precision and cut, not
    // rounded: a sum of 25 gives 27.5 and so 27. The float cast and 1.1f are needed here to get
    // the same cut.
    EXPECT_EQ(recipe.PotionPrice, static_cast<int>(static_cast<float>(sum) * 1.1f));
    EXPECT_EQ(f.brew.maximum, 200);
    // Each laid picture shows on its plate.
    EXPECT_EQ(f.h.Get<Image>("Canvas/Brewing/Plates/Plate1_1/Holder/Icon").picture, items[0]->Icon);
    // An icon's alpha tells whether its plate is filled: 1 once an item is laid, 0 again after the
    // plates are cleared.
    EXPECT_EQ(f.h.Get<Image>("Canvas/Brewing/Plates/Plate1_2/Holder/Icon").color.a, 1.0f);

    // 200 ticks of 0.1 s: not done a frame before 20 s, done on the frame at 20 s.
    f.h.Wait(19.9);
    EXPECT_FALSE(f.h.Shown("Canvas/Brewing/Result"));
    EXPECT_LT(f.h.Get<Image>("Canvas/Brewing/ProgressBars/Level1/Fill").fillAmount, 1.0f);
    f.h.Wait(0.1);
    ASSERT_TRUE(f.h.Shown("Canvas/Brewing/Result"));
    EXPECT_EQ(f.h.Get<Label>("Canvas/Brewing/Result/Name").text, recipe.Name);
    EXPECT_EQ(f.h.Get<Image>("Canvas/Brewing/Result/Picture").picture, recipe.Image);
    EXPECT_GE(recipe.QualityLvl, 1);
    EXPECT_TRUE(recipe.FristItemDiscovered && recipe.SecondItemDiscovered);
    // The bar is read one frame after the card appears, so its fill has had a frame to catch up
    // with the finished boil.
    f.h.Frames(1);
    EXPECT_FLOAT_EQ(f.h.Get<Image>("Canvas/Brewing/ProgressBars/Level1/Fill").fillAmount, 1.0f);
    EXPECT_TRUE(f.brew.boilingSound->IsPlaying());  // still on until the potion is taken

    // Sounds and log are emptied first, so the exact lists below hold only what taking the potion
    // causes.
    f.h.ClearSounds();
    f.h.ClearLog();
    f.h.Tap("Canvas/Brewing/Result");
    EXPECT_EQ(Cues(f.h.Sounds()), (std::vector<std::string>{"Take"}));
    EXPECT_FALSE(f.brew.boilingSound->IsPlaying());
    EXPECT_FALSE(f.h.Shown("Canvas/Brewing/Result"));
    EXPECT_EQ(taken, (std::vector<FinalResultFormula*>{&recipe}));
    // The clear event carries the number of used plates, and the same number is the one line
    // logged.
    EXPECT_EQ(cleared, (std::vector<int>{2}));
    EXPECT_EQ(f.h.Log(), (std::vector<std::string>{"2"}));
    EXPECT_FALSE(ProgressOfMakingPotine::isAllPlatesPlaced);
    EXPECT_TRUE(f.brew.NameOfIngridients.empty());
    EXPECT_FLOAT_EQ(f.h.Get<Image>("Canvas/Brewing/ProgressBars/Level1/Fill").fillAmount, 0.0f);
    EXPECT_EQ(f.h.Get<Image>("Canvas/Brewing/Plates/Plate1_1/Holder/Icon").color.a, 0.0f);
}

// Prices are the sum times 1.1, cut to a whole number; a failed brew then gets 60 % of that, cut
// again. Laying the same item twice at 10 each gives 20, then 22, then 13.2 and so 13. Cutting
// once at the end could give another result, as with 333: 219.78 also ends at 219, but the steps
// stay separate.
TEST(Brew, MatchingAndPricing) {
    // Names and values reported by the plates, straight to the controller.
    struct Case {
        std::vector<std::string> names;
        std::vector<int> values;
        bool matches;
        int price;
    };
    BrewingFixture probe;
    FinalResultFormula& two = probe.RecipeOf(1, 2);
    // The names are copied as strings, so the cases do not depend on the probe's recipe objects
    // when they run in fixtures of their own.
    const std::string a = two.FirstIngridient->Name, b = two.SecondIngridient->Name;
    std::string lower = a;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::vector<Case> cases = {
        {{a, b}, {10, 15}, true, 27},                 // 27.5 cut to 27
        {{b, a}, {10, 15}, true, 27},                 // any order
        {{lower, b}, {10, 15}, false, 16},            // case matters; 60 % of 27 is 16.2
        {{a, a}, {10, 10}, false, 13},                // the same twice is not the recipe
        {{a, b}, {1, 2}, true, 3},                    // 3.3000002 cut to 3
        {{"Nothing", "Else"}, {333, 0}, false, 219},  // 366.3 -> 366, * 0.6 = 219.6 -> 219
    };
    for (const Case& c : cases) {
        BrewingFixture f;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            // The plates are bypassed here, so the test raises their shared count itself, before
            // each name is reported.
            BoilingIngridients::amountOfIngridientsOnPlates += 1;
            f.brew.OnItemNameToAdd(c.names[i], c.values[i]);
        }
        ASSERT_NE(f.brew.finalResult, nullptr);
        EXPECT_EQ(!f.brew.finalResult->IsUnsuccesfulPotion, c.matches)
            << c.names[0] << "+" << c.names[1];
        EXPECT_EQ(f.brew.finalResult->PotionPrice, c.price) << c.names[0] << "+" << c.names[1];
        // The controller holds the names sorted, so {a, b} and {b, a} end as the same list.
        EXPECT_TRUE(
            std::is_sorted(f.brew.NameOfIngridients.begin(), f.brew.NameOfIngridients.end()));
    }
}

TEST(Brew, ThreeIngredientsNeverMatchATwoIngredientRecipe) {
    Harness::Options options;
    options.dataFolder = FreshTempFolder("three-plates");
    {
        // This first harness only stores the level in the data folder. It is closed at the end of
        // the block, before the fixture opens the same folder and starts with three plates.
        Harness setup(options);
        setup.GetPlatform().prefs->SetString("BoilLvlStage", "Two");
    }
    BrewingFixture f(options);
    ASSERT_EQ(BoilingIngridients::amountOfBoilPlates, 3);
    FinalResultFormula& two = f.RecipeOf(1, 2);
    std::vector<Item*> items = f.IngredientsOf(two);
    // Both right names are present and one is repeated, so a search that only asked whether the
    // recipe's names occur would wrongly match.
    items.push_back(two.FirstIngridient);
    f.Lay(items);
    ASSERT_NE(f.brew.finalResult, nullptr);
    EXPECT_TRUE(f.brew.finalResult->IsUnsuccesfulPotion);
    EXPECT_EQ(f.brew.maximum, 200);  // the failed brew boils at level 1
}

// With more than two plates, two ingredients leave some empty and the brew does not start by
// itself; the button starts it with what has been laid. Level Two has three plates and level Three
// has four.
TEST(Brew, BoilButtonOnThreeAndFourPlatesBrewsWhatLies) {
    for (const char* level : {"Two", "Three"}) {
        Harness::Options options;
        options.dataFolder = FreshTempFolder("boil-button");
        {
            Harness setup(options);
            setup.GetPlatform().prefs->SetString("BoilLvlStage", level);
        }
        BrewingFixture f(options);
        f.h.Frames(1);
        const int plates = std::string(level) == "Two" ? 3 : 4;
        EXPECT_EQ(BoilingIngridients::amountOfBoilPlates, plates) << level;
        // Plate names carry the level number and then the position: three plates give Plate2_1 to
        // Plate2_3, four give Plate3_1 to Plate3_4.
        const std::string prefix = "Canvas/Brewing/Plates/Plate" + std::to_string(plates - 1) + "_";
        EXPECT_TRUE(f.h.Shown(prefix + std::to_string(plates)));
        EXPECT_EQ(f.h.Find("Canvas/Brewing/Plates/Plate1_1"),
                  nullptr);  // level One's plates are gone

        FinalResultFormula& two = f.RecipeOf(1, 2);
        f.Lay({two.FirstIngridient});
        // One ingredient is not enough to offer the button; the second brings it up.
        EXPECT_FALSE(f.h.Shown("Canvas/Brewing/BoilButton"));
        f.Lay({two.SecondIngridient});
        EXPECT_TRUE(f.h.Shown("Canvas/Brewing/BoilButton"));
        f.h.ClearSounds();
        f.h.Tap("Canvas/Brewing/BoilButton");
        EXPECT_EQ(f.brew.finalResult, &two);
        EXPECT_EQ(f.h.Sounds().front(), "ButtonClick");
        // A second press while the button is still up does nothing: one timer, one hide.
        f.h.ClearSounds();
        f.h.Tap("Canvas/Brewing/BoilButton");
        EXPECT_EQ(f.h.GetScene().Routines().Count(&f.brew), 2u);
        EXPECT_TRUE(f.h.Sounds().empty());
        f.h.Wait(0.2);
        EXPECT_FALSE(f.h.Shown("Canvas/Brewing/BoilButton"));
        f.BoilToEnd();
        f.h.Tap("Canvas/Brewing/Result");
        // The two used plates are cleared; the others stayed empty all along.
        EXPECT_EQ(f.h.Get<Image>(prefix + "1/Holder/Icon").color.a, 0.0f);
        EXPECT_EQ(f.h.Get<Image>(prefix + "3/Holder/Icon").color.a, 0.0f);
        EXPECT_FALSE(f.plates.CurrentSlots()[2].isPlaced);
        EXPECT_FALSE(ProgressOfMakingPotine::isAllPlatesPlaced);
    }
}

// Runs the same failed brew twice, once to its natural end and once cut short by a reward, and
// records the events as text in the order they arrive.
TEST(Brew, EventOrderAtTheEndOfAFailedBrewAndOfAnAdReward) {
    for (bool reward : {false, true}) {
        BrewingFixture f;
        std::vector<std::string> order;
        f.brew.OnPotionBoiled.Subscribe(nullptr, nullptr, [&](Component*) {
            // The quality is read while the event is being raised, so the text shows whether
            // grading had already happened by then.
            order.push_back("boiled, quality " + std::to_string(f.brew.finalResult->QualityLvl));
        });
        f.mini.GetCallBack.Subscribe(nullptr, nullptr,
                                     [&](Component*) { order.push_back("callback"); });
        f.brew.OnUnsuccessfulPotionMake.Subscribe(
            nullptr, nullptr, [&](const std::vector<Item*>& items, int n) {
                order.push_back("unsuccessful " + std::to_string(items.size()) + " " +
                                std::to_string(n) +
                                (f.h.Shown("Canvas/Brewing/Result") ? " shown" : " hidden"));
            });
        FinalResultFormula& two = f.RecipeOf(1, 2);
        f.Lay({two.FirstIngridient, two.FirstIngridient});  // the same twice: a failed brew
        ASSERT_TRUE(f.brew.finalResult->IsUnsuccesfulPotion);
        // Zero is outside the grades 1 to 4, so a listener that heard of the end before grading
        // would report quality 0.
        f.brew.finalResult->QualityLvl = 0;
        f.h.ClearSounds();
        if (reward) {
            f.h.Wait(1.0);
            // The reward finishes the boil within the call: events, best quality, full progress
            // and the end of the controller's routines are all checked without another frame.
            f.brew.GetReward(nullptr);
            // Revealed once for the reward, once more by the grading's callback.
            EXPECT_EQ(order, (std::vector<std::string>{"unsuccessful 2 99 hidden",
                                                       "unsuccessful 2 99 hidden", "callback",
                                                       "boiled, quality 4"}));
            EXPECT_EQ(f.brew.finalResult->QualityLvl, 4);
            EXPECT_EQ(f.brew.current, f.brew.maximum);
            EXPECT_EQ(f.h.GetScene().Routines().Count(&f.brew), 0u);
        } else {
            f.BoilToEnd();
            // The mini-game subscribed first: it grades and calls back (the controller reveals,
            // then shows the result) before later listeners hear that boiling ended.
            ASSERT_EQ(order.size(), 3u);
            EXPECT_EQ(order[0], "unsuccessful 2 99 hidden");
            EXPECT_EQ(order[1], "callback");
            // No bubble is tapped in this run, so the grade depends on those that rose; the test
            // only asks that grading came first.
            EXPECT_NE(order[2], "boiled, quality 0");
        }
        // Both ways of ending play the winning sound exactly once, even for a failed potion.
        EXPECT_EQ(Cues(f.h.Sounds()), (std::vector<std::string>{"Win"}));
        EXPECT_TRUE(f.h.Shown("Canvas/Brewing/Result"));
        EXPECT_EQ(f.h.Get<Label>("Canvas/Brewing/Result/Name").text,
                  f.content.UnsuccessfulRecipe()->Name);

        // A reward that arrives when no boil runs (the ad bubble outlived it) changes nothing.
        order.clear();
        // Taking the potion ends the brew, so the reward after it finds no boil and must neither
        // raise events nor bring the card back.
        f.h.Tap("Canvas/Brewing/Result");
        f.brew.GetReward(nullptr);
        EXPECT_TRUE(order.empty());
        EXPECT_EQ(f.h.Log().back(), "Reward ignored: no boil is running");
        EXPECT_FALSE(f.h.Shown("Canvas/Brewing/Result"));
    }
}

}  // namespace
}  // namespace cauldron::testing
