#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "brewing/ProgressOfMakingPotine.h"
#include "core/GameCurrency.h"
#include "core/MenuManager.h"
#include "persistence/SaveLoadManager.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/ScrollView.h"
#include "support/Harness.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

using Permission = Tutorial::MenuOpenPermissions;

const std::string kNext = "Canvas/Tutorial/Next";
const std::string kBox = "Canvas/Tutorial/Box";
const std::string kBottomBox = "Canvas/Tutorial/BottomBox";
const std::string kArrow = "Canvas/Tutorial/Arrow";
const std::string kResult = "Canvas/Brewing/Result";
const std::string kDiscovery = "Canvas/Discovery/Window";

// A menu's medallion and the window it opens.
struct Menu {
    std::string button;
    std::string window;
};
const Menu kShop{"Canvas/Menu/Shop", "Canvas/IngredientShop/Window"};
const Menu kSell{"Canvas/Menu/Sell", "Canvas/SellShop/Window"};
const Menu kQuests{"Canvas/Menu/Quests", "Canvas/Quests/Window"};
const Menu kRecipes{"Canvas/Menu/Recipes", "Canvas/RecipeBook/Window"};
const Menu kAwards{"Canvas/Menu/Achievements", "Canvas/Achievements/Window"};

Harness::Options FirstLaunch() {
    Harness::Options options;
    options.tutorial = true;
    return options;
}

// The workshop of a first launch, and the moves of a newcomer following the tour.
struct Tour {
    Harness h;

    explicit Tour(Harness::Options options = FirstLaunch()) : h(std::move(options)) {}

    Tutorial& Script() const { return h.Find<Tutorial>(); }
    int StepNow() const { return Script().sentenceId; }

    // Taps through the step's lines, each tap finishing the line typed or showing the next,
    // until the step moves on or waits for its event with the tap target gone.
    void Read() {
        const int step = StepNow();
        for (int i = 0; i < 20 && Tutorial::InTutorial && StepNow() == step && h.Shown(kNext); ++i)
            h.Tap(kNext);
    }

    void Lay(const std::string& name) {
        const std::string entry = "Canvas/Ingredients/List/Content/" + name;
        h.Tap(entry + "/Button");
        h.Tap(entry + "/Menu/ToCauldron");
        h.AwaitThrow();
    }

    void AwaitBoil() {
        for (int i = 0; i < 60 * 30 && !h.Shown(kResult); ++i)
            h.Frames(1);
        ASSERT_TRUE(h.Shown(kResult)) << "the brew did not end";
    }

    std::vector<std::string> Ingredients() const {
        std::vector<std::string> names;
        for (const Item* item : h.Find<UI_Inventory>().existingInventoryItems)
            names.push_back(item->Name);
        return names;
    }

    // The shop and the awards stay shut, and so does each of the three menus the tour grants
    // unless it is the one granted now.
    void ExpectRefusedBut(Permission granted) {
        const std::string open(h.Find<MenuManager>().OpenMenu());
        std::vector<Menu> refused{kShop, kAwards};
        if (granted != Permission::Recipes)
            refused.push_back(kRecipes);
        if (granted != Permission::SellShop)
            refused.push_back(kSell);
        if (granted != Permission::Quests)
            refused.push_back(kQuests);
        for (const Menu& menu : refused) {
            h.Tap(menu.button);
            EXPECT_FALSE(h.Shown(menu.window)) << menu.button << " in step " << StepNow();
        }
        EXPECT_EQ(h.Find<MenuManager>().OpenMenu(), open);
    }

    // Plays the tour up to the discovery window of its failed brew (step 7).
    void ToTheDiscoveryWindow() {
        Read();
        Read();
        Lay("Mandrake Root");
        Lay("Honeycomb");
        AwaitBoil();
        Read();
        h.Tap(kResult);
        Read();
        Lay("Toad Eye");
        Lay("Ember Salt");
        AwaitBoil();
    }
};

void ExpectStep(const Tour& t, int step, Permission permission) {
    EXPECT_TRUE(Tutorial::InTutorial);
    EXPECT_EQ(t.StepNow(), step);
    EXPECT_EQ(Tutorial::MenuOpenPermission, permission) << "in step " << step;
}

TEST(Tutorial, AFirstLaunchLeadsThroughEveryStepOneMenuAtATimeToItsWin) {
    Tour t;
    const TutorialScript& script = t.h.Session().Content().Tutorial();
    // Counted before the tour begins; a fresh save is on disk from its reset.
    EXPECT_EQ(Tutorial::AmountOfOpensGame, 1);
    EXPECT_EQ(t.h.GetPlatform().prefs->GetInt(Tutorial::kOpensKey), 2);
    EXPECT_TRUE(std::filesystem::exists(t.h.DataFolder() / SaveLoadManager::kFileName));
    ExpectStep(t, 1, Permission::None);
    EXPECT_EQ(t.h.Get<Label>(kBox + "/Text").text, script.steps[0].sentences[0]);
    EXPECT_TRUE(t.h.Shown(kNext));
    EXPECT_FALSE(t.h.Shown(kArrow));
    t.ExpectRefusedBut(Permission::None);

    t.Read();
    ExpectStep(t, 2, Permission::None);
    EXPECT_EQ(t.Ingredients(), (std::vector<std::string>{"Mandrake Root", "Honeycomb"}));
    EXPECT_TRUE(t.h.Shown(kArrow));
    EXPECT_FALSE(t.h.Get<ScrollView>("Canvas/Ingredients/List").horizontal);
    t.Read();
    EXPECT_FALSE(t.h.Shown(kNext));
    t.Lay("Mandrake Root");
    t.Lay("Honeycomb");
    ExpectStep(t, 3, Permission::None);
    EXPECT_FALSE(t.h.Shown(kArrow));
    EXPECT_TRUE(t.h.Get<ScrollView>("Canvas/Ingredients/List").horizontal);

    t.AwaitBoil();
    ExpectStep(t, 4, Permission::None);
    EXPECT_TRUE(t.h.Shown(kArrow));
    t.Read();
    t.ExpectRefusedBut(Permission::None);
    t.h.Tap(kResult);
    ExpectStep(t, 5, Permission::None);
    EXPECT_EQ(t.Ingredients(), (std::vector<std::string>{"Toad Eye", "Ember Salt"}));

    t.Read();
    t.Lay("Toad Eye");
    t.Lay("Ember Salt");
    ExpectStep(t, 6, Permission::None);
    t.AwaitBoil();
    ExpectStep(t, 7, Permission::None);
    EXPECT_TRUE(t.h.Shown(kDiscovery));
    EXPECT_TRUE(t.h.Shown(kBottomBox));
    EXPECT_FALSE(t.h.Shown(kBox));

    t.Read();
    t.h.Tap(kDiscovery + "/OK");
    // The book waits for its own step, after the failed brew is taken too.
    ExpectStep(t, 8, Permission::None);
    t.Read();
    t.ExpectRefusedBut(Permission::None);
    t.h.Tap(kResult);
    ExpectStep(t, 9, Permission::Recipes);

    t.Read();
    t.h.Tap(kRecipes.button);
    ExpectStep(t, 10, Permission::SellShop);
    EXPECT_TRUE(t.h.Shown(kRecipes.window));
    t.Read();
    ExpectStep(t, 11, Permission::SellShop);
    EXPECT_FALSE(t.h.Shown(kRecipes.window));
    t.ExpectRefusedBut(Permission::SellShop);

    t.Read();
    t.h.Tap(kSell.button);
    ExpectStep(t, 12, Permission::SellShop);
    t.Read();
    EXPECT_FALSE(t.h.Shown(kBottomBox));
    const std::string row = "Canvas/SellShop/Window/Panel/List/Content/Health Potion";
    t.h.Tap(row + "/Button");
    t.h.Tap(row + "/SellMenu/Sell");
    t.h.Tap("Canvas/SellShop/Window/Panel/Close");
    ExpectStep(t, 13, Permission::Quests);
    t.ExpectRefusedBut(Permission::Quests);

    t.Read();
    t.h.Tap(kQuests.button);
    ExpectStep(t, 14, Permission::Quests);
    t.Read();
    ExpectStep(t, 15, Permission::Quests);
    EXPECT_FALSE(t.h.Shown(kQuests.window));

    for (int step = 15; step < static_cast<int>(script.steps.size()); ++step)
        t.Read();
    t.h.ClearSounds();
    t.Read();
    EXPECT_FALSE(Tutorial::InTutorial);
    const std::vector<std::string> sounds = t.h.Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Win"), sounds.end());
    t.h.Frames(1);
    // Kept, hidden, for a replay from the settings.
    EXPECT_FALSE(t.h.Shown(kBox));
    EXPECT_FALSE(t.h.Shown(kBottomBox));
    EXPECT_FALSE(t.h.Shown(kNext));
    // Every menu answers as usual from now on.
    for (const Menu& menu : {kShop, kSell, kQuests, kRecipes}) {
        t.h.Tap(menu.button);
        EXPECT_TRUE(t.h.Shown(menu.window)) << menu.button;
    }
}

TEST(Tutorial, ASecondLaunchSkipsItEvenWhenTheFirstLeftItHalfway) {
    Tour t;
    t.Read();
    ASSERT_EQ(t.StepNow(), 2);
    t.h.Restart();
    EXPECT_FALSE(Tutorial::InTutorial);
    EXPECT_EQ(Tutorial::AmountOfOpensGame, 2);
    EXPECT_EQ(t.h.GetPlatform().prefs->GetInt(Tutorial::kOpensKey), 3);
    t.h.Frames(1);
    EXPECT_FALSE(t.h.Shown(kNext));
    EXPECT_FALSE(t.h.Shown(kBox));
    // What the tour gave is the player's to keep.
    EXPECT_EQ(t.Ingredients(), (std::vector<std::string>{"Mandrake Root", "Honeycomb"}));
    for (const Menu& menu : {kShop, kSell, kQuests, kRecipes}) {
        t.h.Tap(menu.button);
        EXPECT_TRUE(t.h.Shown(menu.window)) << menu.button;
    }
}

// A settings file lost or set aside leaves the launch counter absent; the save beside it is a
// player's progress, which a first-launch reset would wipe.
TEST(Tutorial, ASaveLeftFromEarlierPlayIsNotWipedWhenTheLaunchCounterIsGone) {
    const std::filesystem::path folder = FreshTempFolder("tutorial-save");
    {
        Harness::Options options;
        options.dataFolder = folder;
        Harness h(options);
        h.Find<UI_Inventory>().AddItem(*h.Session().Content().FindIngredient("Wolf Fang"));
    }
    std::filesystem::remove(folder / "prefs.json");
    Harness::Options options = FirstLaunch();
    options.dataFolder = folder;
    Tour t(options);
    EXPECT_FALSE(Tutorial::InTutorial);
    EXPECT_EQ(t.Ingredients(), (std::vector<std::string>{"Wolf Fang"}));
    EXPECT_EQ(t.h.GetPlatform().prefs->GetInt(Tutorial::kOpensKey), 2);
    std::filesystem::remove_all(folder);
}

TEST(Tutorial, LinesMoveOnByThemselvesAndATapFinishesTheLineTyped) {
    Tour t;
    const TutorialScript& script = t.h.Session().Content().Tutorial();
    Label& text = t.h.Get<Label>(kBox + "/Text");
    t.h.Wait(0.5);
    EXPECT_GT(text.maxVisibleCharacters, 0);
    EXPECT_LT(text.maxVisibleCharacters, text.CharacterCount());
    const std::vector<std::string> typing = t.h.Sounds();
    EXPECT_NE(std::find(typing.begin(), typing.end(), "TypingLoop"), typing.end());

    // Left alone, the next line comes 4 s after one is whole, and a tap step ends by itself.
    const double typed = script.textTypeSpeed * text.CharacterCount();
    t.h.Wait(typed + 4.0);
    EXPECT_EQ(text.text, script.steps[0].sentences[1]);
    for (int i = 0; i < 60 * 30 && t.StepNow() == 1; ++i)
        t.h.Frames(1);
    ASSERT_EQ(t.StepNow(), 2);

    t.h.ClearSounds();
    t.h.Tap(kNext);
    EXPECT_EQ(text.maxVisibleCharacters, -1);
    EXPECT_EQ(t.h.Sounds(), (std::vector<std::string>{"ButtonClick"}));
    // A line finished by a tap waits for the next tap.
    t.h.Wait(10.0);
    EXPECT_EQ(text.text, script.steps[1].sentences[0]);

    // Skipping the last line of a step that waits takes the tap target away at once.
    while (text.text != script.steps[1].sentences.back()) {
        t.h.Tap(kNext);
        ASSERT_TRUE(t.h.Shown(kNext));
    }
    t.h.Tap(kNext);
    EXPECT_FALSE(t.h.Shown(kNext));
    EXPECT_EQ(text.maxVisibleCharacters, -1);
    EXPECT_EQ(text.text, script.steps[1].sentences.back());
    EXPECT_EQ(t.StepNow(), 2);
}

// "Replay the tour" in the settings starts it again on the workshop as it stands: nothing is
// reset, its gifts join what the satchel holds, and it waits for an empty cauldron.
TEST(Tutorial, AReplayFromTheSettingsStartsOnTheWorkshopAsItIs) {
    Tour t(Harness::Options{});
    Harness& h = t.h;
    ASSERT_FALSE(Tutorial::InTutorial);
    auto& inventory = h.Find<UI_Inventory>();
    for (const char* name : {"Mandrake Root", "Toad Eye", "Troll Moss"})
        inventory.AddItem(*h.Session().Content().FindIngredient(name));
    t.Lay("Toad Eye");
    t.Lay("Troll Moss");
    const std::string tour = "Canvas/SettingsMenu/Window/Panel/Tour";
    h.Tap("Canvas/TopBar/Settings");
    h.Tap(tour);
    EXPECT_FALSE(Tutorial::InTutorial) << "a brew is on the cauldron";
    EXPECT_EQ(h.Get<Label>("Canvas/Flash/Banner/Message").text, Tutorial::kCauldronBusyText);
    t.AwaitBoil();
    h.Tap(kResult);

    const int coins = GameCurrency::Instance->Coins;
    h.Tap("Canvas/TopBar/Settings");
    h.Tap(tour);
    EXPECT_FALSE(h.Shown("Canvas/SettingsMenu/Window"));
    ExpectStep(t, 1, Permission::None);
    EXPECT_TRUE(h.Shown(kBox));
    EXPECT_EQ(GameCurrency::Instance->Coins, coins);
    EXPECT_EQ(h.Find<UI_PotionInventory>().existingPotions.size(), 1u) << "the tonic is kept";
    // The menus are shut again, and look it.
    t.ExpectRefusedBut(Permission::None);
    EXPECT_LT(h.Get<Image>(kShop.button).color.a, 1.0f);
    t.Read();
    ExpectStep(t, 2, Permission::None);
    const Item& mandrake = *h.Session().Content().FindIngredient("Mandrake Root");
    EXPECT_EQ(mandrake.Quantity, 2) << "the gift joins the Mandrake Root already owned";
    const std::vector<std::string> owned = t.Ingredients();
    EXPECT_EQ(std::count(owned.begin(), owned.end(), "Mandrake Root"), 1);
    // No second replay while this one runs.
    h.Tap("Canvas/TopBar/Settings");
    EXPECT_FALSE(h.Shown(tour));
}

// The stall closed before a sale sends the tour back to Sell; with nothing left to sell it goes
// on, so that no player is kept there for good.
TEST(Tutorial, ClosingTheStallUnsoldPointsAtSellAgainUnlessNothingIsLeftToSell) {
    for (const bool potionToSell : {true, false}) {
        Tour t;
        Tutorial& tour = t.Script();
        if (potionToSell) {
            FinalResultFormula& tonic = *t.h.Session().Content().FindRecipe("Swamp Tonic");
            t.h.Find<ProgressOfMakingPotine>().OnPotionAddToInventory.Raise(tonic);
        }
        tour.sentenceId = 11;
        Tutorial::MenuOpenPermission = Permission::SellShop;
        t.h.Tap(kSell.button);
        ASSERT_EQ(t.StepNow(), 12);
        t.h.Tap("Canvas/SellShop/Window/Panel/Close");
        if (potionToSell) {
            ExpectStep(t, 11, Permission::SellShop);
            EXPECT_TRUE(t.h.Shown(kArrow));
            EXPECT_EQ(t.h.Get<Label>("Canvas/Flash/Banner/Message").text, Tutorial::kSellFirstText);
        } else {
            ExpectStep(t, 13, Permission::Quests);
        }
    }
}

// Each brew event moves the first part of the tour only in its own step.
TEST(Tutorial, BrewEventsOutOfTheirStepLeaveTheTourWhereItIs) {
    Tour t;
    auto& brew = t.h.Find<ProgressOfMakingPotine>();
    FinalResultFormula& recipe = *t.h.Session().Content().FindRecipe("Health Potion");
    brew.OnPotionBoiled.Raise(&brew);
    brew.OnClearPlates.Raise(2);
    brew.OnPotionBoiling.Raise(recipe);
    EXPECT_EQ(t.StepNow(), 1);
    t.Read();
    brew.OnPotionBoiled.Raise(&brew);
    brew.OnClearPlates.Raise(2);
    EXPECT_EQ(t.StepNow(), 2);
    brew.OnPotionBoiling.Raise(recipe);
    EXPECT_EQ(t.StepNow(), 3);
    brew.OnClearPlates.Raise(2);
    EXPECT_EQ(t.StepNow(), 3);
    brew.OnPotionBoiled.Raise(&brew);
    EXPECT_EQ(t.StepNow(), 4);
}

// Every other hook, heard out of its step, leaves the tour where it is too: the menus call
// them whenever they open or close while the tour runs.
TEST(Tutorial, HooksOutOfTheirStepLeaveTheTourWhereItIs) {
    Tour t;
    auto& brew = t.h.Find<ProgressOfMakingPotine>();
    FinalResultFormula& recipe = *t.h.Session().Content().FindRecipe("Health Potion");
    Tutorial& tour = t.Script();
    const auto all = [&] {
        tour.CloseDiscoveryMenu();
        tour.RecipeMenu();
        tour.OpenSellShop();
        tour.CloseSellShop();
        tour.OpenQuests();
    };
    all();
    ExpectStep(t, 1, Permission::None);
    // Past the first brew the failed brew's own handlers listen; they too wait for theirs.
    t.Read();
    brew.OnPotionBoiling.Raise(recipe);
    brew.OnPotionBoiled.Raise(&brew);
    brew.OnClearPlates.Raise(2);
    ExpectStep(t, 5, Permission::None);
    brew.OnPotionBoiled.Raise(&brew);
    brew.OnClearPlates.Raise(2);
    all();
    ExpectStep(t, 5, Permission::None);
    brew.OnPotionBoiling.Raise(recipe);
    brew.OnClearPlates.Raise(2);
    all();
    ExpectStep(t, 6, Permission::None);
}

// A rewarded ad on the failed brew reveals twice; its two windows are one to the tour, which
// moves on once for them and once for the potion taken, and no further.
TEST(Tutorial, TheTwoRevealsOfAnAdRewardMoveTheTourOnOnce) {
    Tour t;
    t.Read();
    t.Read();
    t.Lay("Mandrake Root");
    t.Lay("Honeycomb");
    t.AwaitBoil();
    t.Read();
    t.h.Tap(kResult);
    t.Read();
    t.Lay("Toad Eye");
    t.Lay("Ember Salt");
    ExpectStep(t, 6, Permission::None);
    auto& brew = t.h.Find<ProgressOfMakingPotine>();
    brew.GetReward(nullptr);
    t.h.Frames(1);
    ExpectStep(t, 7, Permission::None);
    t.h.Tap(kDiscovery + "/OK");
    ASSERT_TRUE(t.h.Shown(kDiscovery)) << "the second reveal";
    ExpectStep(t, 7, Permission::None);
    t.h.Tap(kDiscovery + "/OK");
    ExpectStep(t, 8, Permission::None);
    EXPECT_TRUE(t.h.Shown(kResult));
    t.h.Tap(kResult);
    ExpectStep(t, 9, Permission::Recipes);
}

// The failed brew's potion and its discovery window may be dealt with in either order.
TEST(Tutorial, TakingTheFailedBrewAndClosingTheDiscoveryWindowCountInEitherOrder) {
    for (const bool takeFirst : {false, true}) {
        SCOPED_TRACE(takeFirst ? "take first" : "close first");
        Tour t;
        t.ToTheDiscoveryWindow();
        ExpectStep(t, 7, Permission::None);
        if (takeFirst) {
            t.h.Tap(kResult);
            ExpectStep(t, 8, Permission::None);
            t.h.Tap(kDiscovery + "/OK");
        } else {
            t.h.Tap(kDiscovery + "/OK");
            ExpectStep(t, 8, Permission::None);
            t.h.Tap(kResult);
        }
        ExpectStep(t, 9, Permission::Recipes);
        EXPECT_FALSE(t.h.Shown(kResult));
        EXPECT_FALSE(t.h.Shown(kDiscovery));
    }
}

}  // namespace
}  // namespace cauldron::testing
