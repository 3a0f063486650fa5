/*
 * Plays quests through a harness that taps scene nodes, moves a clock and reads labels, then
 * checks the outcome in the character, its task manager, the currency and the stored preferences.
 * A quest goes from AtStart through InProgress and Finish to InReload, and opening the view after
 * the wait starts the next task at AtStart. `TaskID` counts from 1 while `characterTasks` is
 * indexed from 0. Potions have to be in the panel before the giver checks its requirements, and
 * that check comes before the hand-over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuestsHarness.h"
#include "core/GameCurrency.h"
#include "core/Item.h"
#include "platform/PreferenceStore.h"
#include "quests/TaskDelayText.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron::testing {
namespace {

using Stage = Character::TaskStages;

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// An ingredient with no entry counts as 0, so "one more than before" holds whether a reward opens
// a new entry or adds to an old one.
int OwnedUnits(Harness& h, const std::string& ingredient) {
    for (const Item* item : h.Find<UI_Inventory>().existingInventoryItems) {
        if (item->Name == ingredient)
            return item->Quantity;
    }
    return 0;
}

// The flag matters as much as the name: an entry can stay in the list with `isPotionInInventory`
// false, and it then adds 0.
int OwnedPotions(Harness& h, const std::string& recipe) {
    int count = 0;
    for (const Potion& p : h.Find<UI_PotionInventory>().existingPotions)
        count += p.isPotionInInventory && p.Name == recipe ? 1 : 0;
    return count;
}

// The Zombie's first quest as a player meets it: read, fulfilled, handed over, paid, waited
// for on the clock, and the second quest begun.
TEST(QuestFlow, AFirstQuestFromItsFirstLineToTheNextQuest) {
    Harness h;
    Character& zombie = Visitor(h, "Zombie");
    TaskManager& giver = Giver(h, "Zombie");
    const Task first = giver.characterTasks[0];
    const Dialogue& lines = giver.characterDialogueInTasks[0];
    const std::string recipe = first.TaskRequirements[0].RequiredPotion->Name;

    h.Tap(kQuestsButton);
    ASSERT_TRUE(h.Shown(View("Zombie")));
    EXPECT_EQ(Shows(h, View("Zombie") + "/TaskName"), first.NameOfTask);
    // The first line types character by character, with the Zombie's voice.
    const std::string& line = lines.sentences[0];
    EXPECT_LT(Shows(h, View("Zombie") + "/Dialogue/Text").size(), line.size());
    EXPECT_TRUE(Contains(h.Sounds(), "TypingLoop"));
    // A tap shows the whole line; the next tap starts the next one.
    h.Tap(View("Zombie") + "/Dialogue/Button");
    EXPECT_EQ(Shows(h, View("Zombie") + "/Dialogue/Text"), line);
    h.Tap(View("Zombie") + "/Dialogue/Button");
    EXPECT_NE(Shows(h, View("Zombie") + "/Dialogue/Text"), line);
    // Left alone, the lines run on by themselves, 4 s after each is typed.
    h.Wait(6.0 * static_cast<double>(lines.sentences.size()) + 2.0);
    EXPECT_EQ(zombie.taskStages, Stage::InProgress);
    EXPECT_EQ(zombie.TaskState, "InProgress");
    EXPECT_FALSE(h.Shown(View("Zombie") + "/Complete")) << "no potion yet";

    // A brewed potion is counted when the view opens again.
    TakePotion(h, recipe, 2);
    Reopen(h, "Zombie");
    ASSERT_TRUE(h.Shown(View("Zombie") + "/Complete"));

    const int coins = GameCurrency::Instance->Coins;
    const std::string reward = first.TaskRewards[0].RewardItem->Name;
    const int units = OwnedUnits(h, reward);
    // Drops the earlier sounds, so "Win" and "GiveCoins" can only come from completing the task.
    h.ClearSounds();
    h.Tap(View("Zombie") + "/Complete");
    EXPECT_EQ(zombie.taskStages, Stage::Finish);
    EXPECT_TRUE(Contains(h.Sounds(), "Win") && Contains(h.Sounds(), "GiveCoins"));
    EXPECT_EQ(GameCurrency::Instance->Coins, coins + first.CoinReward);
    // The stored value is read straight after the tap: the payment has to be written at once, not
    // at some later save.
    EXPECT_EQ(h.GetPlatform().prefs->GetInt("Coins", 0), coins + first.CoinReward);
    EXPECT_EQ(OwnedUnits(h, reward), units + 1);
    EXPECT_EQ(OwnedPotions(h, recipe), 0) << "the potion was handed over";
    EXPECT_FALSE(h.Shown(View("Zombie") + "/Complete"));
    // `TaskDelay` holds the local time of completion as text, not the time the wait ends; the
    // task's `TaskDelayInMinutes` is counted on from it.
    EXPECT_EQ(zombie.TaskDelay, TaskDelayText::Write(h.Clock().NowLocal()));

    // The closing lines run on quickly to the reload view and its countdown.
    h.Wait(15.0);
    EXPECT_EQ(zombie.taskStages, Stage::InReload);
    ASSERT_TRUE(h.Shown(View("Zombie") + "/Reload"));
    EXPECT_FALSE(h.Shown(View("Zombie") + "/Task"));
    EXPECT_FALSE(h.Shown(View("Zombie") + "/Dialogue/Hint")) << "nothing to tap on while waiting";
    // The waiting line comes from dialogue entry 1, the one after the finished task's entry 0,
    // although `TaskID` is still 1 at this point.
    EXPECT_EQ(Shows(h, View("Zombie") + "/Dialogue/Text"),
              giver.characterDialogueInTasks[1].sentencesAtReload[0]);

    // Before the wait is over the view shows what is left; after it, the next task begins.
    const auto delay = static_cast<std::int64_t>(first.TaskDelayInMinutes * 60.0);
    // With a delay of 10 minutes, 600 s, this jump covers 540 s and leaves one minute. The later
    // jump of 61 s ends at 601 s, so the result does not hang on how the exact end is treated.
    h.Clock().Advance(delay - 60);
    Reopen(h, "Zombie");
    EXPECT_EQ(Shows(h, View("Zombie") + "/Reload/Countdown"), "1m");
    EXPECT_EQ(zombie.TaskID, 1);
    h.Clock().Advance(61);
    Reopen(h, "Zombie");
    EXPECT_EQ(zombie.TaskID, 2);
    EXPECT_EQ(zombie.taskStages, Stage::AtStart);
    EXPECT_FALSE(h.Shown(View("Zombie") + "/Reload"));
    EXPECT_TRUE(h.Shown(View("Zombie") + "/Task"));
    EXPECT_TRUE(h.Shown(View("Zombie") + "/Dialogue/Hint"));
    EXPECT_EQ(Shows(h, View("Zombie") + "/TaskName"), giver.characterTasks[1].NameOfTask);

    // The new task and its stage outlive a restart.
    h.Restart();
    EXPECT_EQ(Visitor(h, "Zombie").TaskID, 2);
    EXPECT_EQ(Visitor(h, "Zombie").taskStages, Stage::AtStart);
}

// The Zombie's first task that matches, made current and fulfilled with potions of the quality
// asked, its opening lines read; its index.
std::size_t ReadyFirstTask(Harness& h, bool (*matches)(const Task&)) {
    TaskManager& giver = Giver(h, "Zombie");
    std::size_t index = 0;
    while (index < giver.characterTasks.size() && !matches(giver.characterTasks[index]))
        ++index;
    // GoogleTest's `ASSERT_` macros return without a value, so they can't be used in a function
    // that returns an index. The size of the list means "none", and callers have to test for it
    // before indexing.
    EXPECT_LT(index, giver.characterTasks.size()) << "no such task in the content";
    if (index == giver.characterTasks.size())
        return index;
    // Index 0 becomes `TaskID` 1. It is set before the view opens, so the view starts on this
    // task.
    Visitor(h, "Zombie").TaskID = static_cast<std::int32_t>(index) + 1;
    // One potion per requirement, since a potion counts for only one. Level 0 accepts any quality
    // and is raised to 1 here; level 3 stays 3.
    for (const Requierment& r : giver.characterTasks[index].TaskRequirements)
        TakePotion(h, r.RequiredPotion->Name, std::max(r.RequirementLevel, 1));
    OpenOn(h, "Zombie");
    ReadOpeningLines(h, "Zombie");
    return index;
}

TEST(QuestFlow, ATaskPaysItsBoilPartsOnceIntoTheStoredWallet) {
    Harness h;
    // The task is picked by what it pays, not by its number, so reordering the content does not
    // break the test.
    const std::size_t index = ReadyFirstTask(h, [](const Task& t) { return t.BoilParts > 0; });
    ASSERT_LT(index, Giver(h, "Zombie").characterTasks.size());
    const int paid = Giver(h, "Zombie").characterTasks[index].BoilParts;
    const int parts = GameCurrency::Instance->BoilParts;
    h.Tap(View("Zombie") + "/Complete");
    EXPECT_EQ(GameCurrency::Instance->BoilParts, parts + paid);
    EXPECT_EQ(h.GetPlatform().prefs->GetInt("BoilParts", 0), parts + paid);
    EXPECT_EQ(Giver(h, "Zombie").boilParts, 0) << "paid once";
}

// A task bringing a new visitor, who stays after a restart.
TEST(QuestFlow, ATaskBringsAVisitorWhoStaysAfterARestart) {
    Harness h;
    Character& zombie = Visitor(h, "Zombie");
    const std::size_t index =
        ReadyFirstTask(h, [](const Task& t) { return t.CharacterToOpen != nullptr; });
    ASSERT_LT(index, Giver(h, "Zombie").characterTasks.size());
    const std::string newcomer =
        Giver(h, "Zombie").characterTasks[index].CharacterToOpen->CharacterName;
    EXPECT_FALSE(h.Find(kRosterRows + newcomer));
    h.Tap(View("Zombie") + "/Complete");
    // The newcomer's row is there at once and shows the newcomer.
    ASSERT_TRUE(h.Shown(kRosterRows + newcomer + "/Button"));
    h.Tap(kRosterRows + newcomer + "/Button");
    EXPECT_TRUE(h.Shown(View(newcomer)));
    EXPECT_FALSE(h.Shown(View("Zombie")));
    // Closing the panel while the Zombie's closing lines run leaves it waiting.
    h.Tap(kQuestClose);
    // No wait is needed here, unlike the 15 s in the first test: closing the panel skips the rest
    // of the lines and goes straight to InReload.
    EXPECT_EQ(zombie.taskStages, Stage::InReload);

    h.Restart();
    EXPECT_TRUE(Visitor(h, newcomer).IsDiscovered);
    EXPECT_EQ(Visitor(h, "Zombie").taskStages, Stage::InReload);
    h.Tap(kQuestsButton);
    EXPECT_TRUE(h.Shown(kRosterRows + newcomer + "/Button"));
    EXPECT_TRUE(h.Shown(View("Zombie") + "/Reload")) << "the Zombie is always shown first";
}

TEST(QuestFlow, TheLastTaskRepeatsWithItsNumberKept) {
    Harness h;
    Character& zombie = Visitor(h, "Zombie");
    TaskManager& giver = Giver(h, "Zombie");
    const auto last = static_cast<std::int32_t>(giver.characterTasks.size());
    // The last number equals the size of the list, and for it `lastTask` is used in place of the
    // list entry, as in `CurrentTask`. With 12 tasks, `TaskID` stays 12.
    zombie.TaskID = last;
    zombie.SetStage(Stage::InReload);
    // Writes a completion time three days back, 259,200 s, so the wait is over without moving the
    // clock, given a last delay shorter than that.
    zombie.TaskDelay = TaskDelayText::Write(h.Clock().NowLocal().AddSeconds(-3 * 24 * 3600));

    h.Tap(kQuestsButton);
    EXPECT_EQ(zombie.TaskID, last);
    EXPECT_EQ(zombie.taskStages, Stage::AtStart);
    EXPECT_EQ(Shows(h, View("Zombie") + "/TaskName"), giver.lastTask.NameOfTask);
    // `rfind` with position 0 can only match at the start, so this is a prefix test; the rest of
    // the log line is left open.
    EXPECT_EQ(h.Log().back().rfind("RELOADING TASK ", 0), 0u);
}

TEST(QuestFlow, TheCountdownCountsTheLastMinuteInSecondsAndNeverShowsANegativeWait) {
    struct Case {
        double remaining;
        const char* shown;
    };
    // The argument is in minutes. From one minute up, the fraction is dropped: 89.5 gives "1h
    // 29m". Below a minute it turns to seconds, rounded up: 0.5 gives "30s" and 0.001, which is
    // 0.06 s, still gives "1s". Zero and the negative values give "0m".
    const Case cases[] = {{90.0 - 0.5, "1h 29m"}, {120.0, "2h 0m"}, {59.9, "59m"}, {1.0, "1m"},
                          {0.5, "30s"},           {0.001, "1s"},    {0.0, "0m"},   {-5.0, "0m"},
                          {-1e12, "0m"}};
    for (const Case& c : cases)
        EXPECT_EQ(TaskManager::CountdownText(c.remaining), c.shown) << c.remaining;
}

// A clock set back lengthens the wait: the view still counts down rather than moving on.
TEST(QuestFlow, AClockSetBackLengthensTheWait) {
    Harness h;
    Character& zombie = Visitor(h, "Zombie");
    const double delay = Giver(h, "Zombie").characterTasks[0].TaskDelayInMinutes;
    zombie.SetStage(Stage::InReload);
    zombie.TaskDelay = TaskDelayText::Write(h.Clock().NowLocal());
    // The clock now stands an hour before the stored completion, so minus 60 minutes have passed
    // and `delay + 60` are left: a delay of 10 would show "1h 10m".
    h.Clock().Advance(-3600);
    h.Tap(kQuestsButton);
    EXPECT_EQ(zombie.taskStages, Stage::InReload);
    EXPECT_EQ(Shows(h, View("Zombie") + "/Reload/Countdown"),
              TaskManager::CountdownText(delay + 60.0));
}

// Which potions of the panel a task counts, and which it takes.
TEST(QuestFlow, RequirementsCountPotionsOfTheRightRecipeQualityAndOwnership) {
    struct Owned {
        const char* name;
        int quality;
        bool owned;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> wanted;
        std::vector<Owned> potions;
        bool fulfilled;
    };
    // A potion counts when its name matches, it is still owned and its quality is at least the
    // level asked. Each one serves a single requirement. A task without requirements counts as not
    // fulfilled, even with a potion in the panel.
    const Case cases[] = {
        {"quality below the level", {{"Swamp Tonic", 3}}, {{"Swamp Tonic", 2, true}}, false},
        {"quality at the level", {{"Swamp Tonic", 3}}, {{"Swamp Tonic", 3, true}}, true},
        {"quality above the level", {{"Swamp Tonic", 3}}, {{"Swamp Tonic", 4, true}}, true},
        {"level 0 takes any", {{"Swamp Tonic", 0}}, {{"Swamp Tonic", 1, true}}, true},
        {"another recipe", {{"Swamp Tonic", 0}}, {{"Health Potion", 4, true}}, false},
        {"a sold potion", {{"Swamp Tonic", 0}}, {{"Swamp Tonic", 4, false}}, false},
        {"one potion for two",
         {{"Swamp Tonic", 1}, {"Swamp Tonic", 1}},
         {{"Swamp Tonic", 2, true}},
         false},
        {"two potions for two",
         {{"Swamp Tonic", 1}, {"Swamp Tonic", 1}},
         {{"Swamp Tonic", 2, true}, {"Swamp Tonic", 1, true}},
         true},
        {"no requirement", {}, {{"Swamp Tonic", 2, true}}, false},
    };
    for (const Case& c : cases) {
        // A new harness per case, so potions added for one case cannot fulfil the next.
        Harness h;
        TaskManager& giver = Giver(h, "Zombie");
        giver.taskRequirements.clear();
        for (const auto& [name, level] : c.wanted)
            giver.taskRequirements.push_back({h.Session().Content().FindRecipe(name), level});
        // Entries are written straight into the list, because `TakePotion` goes through a finished
        // brew and offers no way to set `isPotionInInventory` to false.
        auto& potions = h.Find<UI_PotionInventory>().existingPotions;
        for (const Owned& o : c.potions) {
            Potion p;
            p.Name = o.name;
            p.QualityLvl = o.quality;
            p.isPotionInInventory = o.owned;
            potions.push_back(p);
        }
        giver.CheckTaskRequirements();
        EXPECT_EQ(giver.isTaskRequirementsFulFilled, c.fulfilled) << c.what;
    }
}

TEST(QuestFlow, HandingOverTakesOnlyThePotionsTheTaskCounted) {
    Harness h;
    TaskManager& giver = Giver(h, "Zombie");
    // Only the last two meet "Swamp Tonic, 3 or better". The first of them in list order, quality
    // 3, is taken, and the quality 4 one is kept.
    TakePotion(h, "Swamp Tonic", 1);
    TakePotion(h, "Health Potion", 4);
    TakePotion(h, "Swamp Tonic", 3);
    TakePotion(h, "Swamp Tonic", 4);
    giver.taskRequirements = {{h.Session().Content().FindRecipe("Swamp Tonic"), 3}};
    giver.CheckTaskRequirements();
    ASSERT_TRUE(giver.isTaskRequirementsFulFilled);
    giver.TakeRequirement();
    std::vector<std::pair<std::string, int>> left;
    for (const Potion& p : h.Find<UI_PotionInventory>().existingPotions) {
        if (p.isPotionInInventory)
            left.emplace_back(p.Name, p.QualityLvl);
    }
    // The order of the list is checked too. The extra parentheses keep the commas inside the
    // expected vector from being read as further arguments of the macro.
    EXPECT_EQ(left, (std::vector<std::pair<std::string, int>>{
                        {"Swamp Tonic", 1}, {"Health Potion", 4}, {"Swamp Tonic", 4}}));
}

// A potion sold while the complete button stood shown must not pay the task.
TEST(QuestFlow, TheCompleteButtonPaysNothingOnceThePotionsAreGone) {
    Harness h;
    const Task& first = CurrentTask(h, "Zombie");
    // Quality 4 is enough for any level up to 4, so the test does not depend on which of these the
    // first task asks for.
    TakePotion(h, first.TaskRequirements[0].RequiredPotion->Name, 4);
    h.Tap(kQuestsButton);
    ReadOpeningLines(h, "Zombie");
    ASSERT_TRUE(h.Shown(View("Zombie") + "/Complete"));
    // Changed without reopening the view, so the button stays shown on a count that is no longer
    // true.
    h.Find<UI_PotionInventory>().existingPotions[0].isPotionInInventory = false;
    const int coins = GameCurrency::Instance->Coins;
    // The tap has to check the potions again. With none left the stage stays InProgress, so the
    // task can still be completed later.
    h.Tap(View("Zombie") + "/Complete");
    EXPECT_EQ(GameCurrency::Instance->Coins, coins);
    EXPECT_EQ(Visitor(h, "Zombie").taskStages, Stage::InProgress);
}

TEST(QuestFlow, TheRecipePanelTeachesTheRequiredRecipe) {
    Harness h;
    const Task& first = CurrentTask(h, "Zombie");
    FinalResultFormula& recipe = *first.TaskRequirements[0].RequiredPotion;
    recipe.IsDiscovered = false;
    h.Tap(kQuestsButton);
    h.Tap(View("Zombie") + "/RecipeButton");
    EXPECT_TRUE(recipe.IsDiscovered);
    EXPECT_FALSE(h.Shown(View("Zombie") + "/Portrait"));
    EXPECT_EQ(Shows(h, View("Zombie") + "/Recipe/PotionName"), recipe.Name);
    // Only as many ingredient slots as the recipe has, each after a "+" but the first; the
    // potion comes last, after "=", so that it does not read as one more thing to lay.
    const std::string row = View("Zombie") + "/Recipe/Row/";
    const char* slots[] = {"First", "Second", "Third", "Forth"};
    const char* joins[] = {"", "Plus1", "Plus2", "Plus3"};
    // With three ingredients, First to Third, Plus1 and Plus2 are shown, while Forth and Plus3 are
    // hidden. `joins[0]` is empty because nothing precedes the first slot, hence the `i > 0` test.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.Shown(row + slots[i]), i < recipe.AmountOfIngridients) << slots[i];
        if (i > 0) {
            EXPECT_EQ(h.Shown(row + joins[i]), i < recipe.AmountOfIngridients) << joins[i];
        }
    }
    EXPECT_EQ(h.Find(row + "Potion")->SiblingIndex() + 1,
              h.Find(View("Zombie") + "/Recipe/Row")->ChildCount());
    h.Tap(View("Zombie") + "/Recipe/Close");
    EXPECT_TRUE(h.Shown(View("Zombie") + "/Portrait"));
    EXPECT_FALSE(h.Shown(View("Zombie") + "/Recipe"));
}

// After a task of two potions, a task of one shows the one-potion layout only.
TEST(QuestFlow, TheRequirementsPanelShowsOneOrTwoPotions) {
    Harness h;
    TaskManager& giver = Giver(h, "Zombie");
    h.Tap(kQuestsButton);
    FinalResultFormula* tonic = h.Session().Content().FindRecipe("Swamp Tonic");
    FinalResultFormula* health = h.Session().Content().FindRecipe("Health Potion");
    // Replaced after the quest panel is open; the tap on Task then lays out these two, not the
    // Zombie's own.
    giver.taskRequirements = {{tonic, 2}, {health, 0}};
    h.Tap(View("Zombie") + "/Task");
    const std::string panel = View("Zombie") + "/Requirement";
    EXPECT_FALSE(h.Shown(panel + "/One"));
    EXPECT_EQ(Shows(h, panel + "/Two/First/Name"), "Swamp Tonic");
    EXPECT_TRUE(h.Shown(panel + "/Two/First/Badge")) << "quality 2 asked for";
    EXPECT_EQ(Shows(h, panel + "/Two/First/Quality"), "2\u2605 or better");
    EXPECT_EQ(Shows(h, panel + "/Two/Second/Name"), "Health Potion");
    EXPECT_FALSE(h.Shown(panel + "/Two/Second/Badge")) << "any quality";
    EXPECT_EQ(Shows(h, panel + "/Two/Second/Quality"), "any quality");
    h.Tap(panel + "/Close");
    giver.taskRequirements = {{health, 1}};
    h.Tap(View("Zombie") + "/Task");
    EXPECT_TRUE(h.Shown(panel + "/One"));
    EXPECT_FALSE(h.Shown(panel + "/Two"));
    EXPECT_EQ(Shows(h, panel + "/One/Potion/Name"), "Health Potion");
}

// What a visitor says it asks for, once its story is told: the potions and the stars.
TEST(QuestFlow, TheRequestLineNamesThePotionsAndTheStars) {
    Harness h;
    TaskManager& giver = Giver(h, "Zombie");
    FinalResultFormula* tonic = h.Session().Content().FindRecipe("Swamp Tonic");
    FinalResultFormula* health = h.Session().Content().FindRecipe("Health Potion");
    struct Case {
        std::vector<Requierment> wanted;
        const char* line;
    };
    // Level 0 reads "any quality", 1 to 3 "or better", and 4 the stars alone. Two requirements
    // alike in recipe and level merge into one entry with ×2; the same recipe at levels 2 and 3
    // stays two entries. No requirement gives an empty line, not a bare "Bring me:".
    const Case cases[] = {
        {{{tonic, 0}}, "Bring me: Swamp Tonic (any quality)."},
        {{{tonic, 1}}, "Bring me: Swamp Tonic (1\u2605 or better)."},
        {{{tonic, 4}}, "Bring me: Swamp Tonic (4\u2605)."},
        {{{tonic, 2}, {health, 0}},
         "Bring me: Swamp Tonic (2\u2605 or better) and Health Potion (any quality)."},
        {{{health, 2}, {health, 2}}, "Bring me: Health Potion \u00d72 (2\u2605 or better)."},
        {{{health, 2}, {health, 3}},
         "Bring me: Health Potion (2\u2605 or better) and Health Potion (3\u2605 or better)."},
        {{}, ""},
    };
    for (const Case& c : cases) {
        giver.taskRequirements = c.wanted;
        EXPECT_EQ(giver.RequestLine(), c.line);
    }
}

}  // namespace
}  // namespace cauldron::testing
