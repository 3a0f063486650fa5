/*
 * Plays the achievements book through taps on scene paths and checks what the player sees, hears
 * and is paid, and what the save keeps. A tap on the book starts the alchemist's animation and the
 * page follows it, so a test has to let time run before it looks at the rows. Tests that need
 * exact rewards bring their own small content folder, while the others use the shipped
 * collections. Sessions that share a data folder stand for the same player coming back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "brewing/AlchemistAnim.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "core/GameCurrency.h"
#include "persistence/PersistenceFixture.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "progression/Achivements_UI.h"

namespace cauldron::testing {
namespace {

// Rows are named after their collection, so kRows ends in a slash and a row's name is appended to
// it directly.
const std::string kBook = "Canvas/Menu/Achievements";
const std::string kGlow = "Canvas/Menu/BookGlow";
const std::string kPage = "Canvas/Achievements/Window";
const std::string kClose = "Canvas/Achievements/Window/Panel/Close";
const std::string kRows = "Canvas/Achievements/Window/Panel/List/Content/";
const std::string kRewardMenu = "Canvas/AchievementReward";
const std::string kRewardOk = "Canvas/AchievementReward/Backdrop/Panel/OK";

// The game's own content with a small achievements book of its own: a collection that one brew
// of Swamp Tonic completes, and an empty one, complete from the start.
struct SmallBook {
    // Holds the content only. The save lives in the separate data folder, so the two can be handed
    // to a session independently.
    std::filesystem::path folder = FreshTempFolder("achievements-content");
    DataFolder data;

    // Without the recursive option, copying a directory takes the files directly inside it but not
    // its subfolders.
    SmallBook() {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(CAULDRON_SOURCE_DIR) / "data"))
            std::filesystem::copy(entry.path(), folder / entry.path().filename());
        // nlohmann::json reads a braced list as an object when every element is a pair starting
        // with a string, and as an array otherwise. The empty potion list is therefore spelled
        // array(), since empty braces would not give one. Toad Eye is listed twice so that the
        // reward must add two of it.
        const nlohmann::json book = {{"achievements",
                                      {{{"AchivementName", "Bog Starter"},
                                        {"ColorOfName", "#3e5a1a"},
                                        {"PotionsInAchivement", {"Swamp Tonic"}},
                                        {"Reward",
                                         {{"Coins", 250},
                                          {"BoilPartsAmount", 1},
                                          {"RewardItem", {"Toad Eye", "Toad Eye", "Bat Wing"}}}}},
                                       {{"AchivementName", "Welcome"},
                                        {"ColorOfName", "#5a3820"},
                                        {"PotionsInAchivement", nlohmann::json::array()},
                                        {"Reward", {{"Coins", 50}}}}}}};
        // Replaces the copied achievements file. The temporary stream closes at the end of this
        // statement, so the text is on disk before a session reads it.
        std::ofstream(folder / "achievements.json", std::ios::trunc) << book.dump(2);
    }
    ~SmallBook() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Each call names the same two folders, so a second session started from it continues the
    // first one's save.
    Harness::Options Run() const {
        Harness::Options options = data.Run();
        options.contentFolder = folder;
        return options;
    }
};

std::string Progress(Harness& h, const std::string& row) {
    return h.Get<Label>(kRows + row + "/Title/Progress").text;
}

// Taps the book and lets the alchemist reach his reading pose.
void OpenBook(Harness& h) {
    // Also used where the book must refuse to open, so it asserts nothing itself and the caller
    // checks whether the page came.
    h.Tap(kBook);
    h.Wait(1.0);
}

TEST(Achievements, ABrewCompletesACollectionThatPaysOnceAndStaysTakenAfterARestart) {
    SmallBook book;
    // Held by pointer so that the session can be ended halfway through the test, before the next
    // one starts on the same folder.
    auto w = std::make_unique<Workshop>(book.Run());
    Harness& h = w->h;

    h.ClearSounds();
    OpenBook(h);
    ASSERT_TRUE(h.Shown(kPage));
    EXPECT_FALSE(h.Shown(kGlow));
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"ButtonClick2", "Take", "TurnPage"}));
    // The empty collection is complete from the start; the other waits for its potion.
    EXPECT_EQ(Progress(h, "Welcome"), "Gift");
    // Reward is shown once a collection is complete, and Take inside it only until the reward is
    // claimed.
    EXPECT_TRUE(h.Shown(kRows + "Welcome/Reward/Take"));
    EXPECT_EQ(Progress(h, "Bog Starter"), "(0/1)");
    EXPECT_FALSE(h.Shown(kRows + "Bog Starter/Reward"));
    const std::string tonic = kRows + "Bog Starter/Potions/View/Content/Swamp Tonic/Picture";
    EXPECT_NE(h.Get<Image>(tonic).color, Achivements_UI::kKnown);
    h.Tap(kClose);
    EXPECT_TRUE(h.Shown(kGlow));

    // Opened again and again, the button still pays once: it carries one binding.
    OpenBook(h);
    h.Tap(kClose);
    OpenBook(h);
    // This is the third opening. A listener added at each one would make three, and a single tap
    // would pay 150 coins instead of 50.
    EXPECT_EQ(h.Get<Button>(kRows + "Welcome/Reward/Take").ListenerCount(), 1u);
    const int coins = GameCurrency::Instance->Coins;
    h.Tap(kRows + "Welcome/Reward/Take");
    EXPECT_EQ(h.Get<Label>(kRewardMenu + "/Backdrop/Panel/Title").text, "A gift for you!");
    EXPECT_EQ(GameCurrency::Instance->Coins, coins + 50);
    EXPECT_FALSE(h.Shown(kRows + "Welcome/Reward/Take"));
    // A claimed row keeps its Reward part and loses only the button.
    EXPECT_TRUE(h.Shown(kRows + "Welcome/Reward"));
    h.Tap(kRewardOk);
    h.Tap(kClose);

    w->Buy({"Toad Eye", "Troll Moss"});
    w->Brew("Toad Eye", "Troll Moss");
    ASSERT_TRUE(w->Recipe("Swamp Tonic").IsDiscovered);
    OpenBook(h);
    EXPECT_EQ(Progress(h, "Bog Starter"), "(1/1)");
    EXPECT_EQ(h.Get<Image>(tonic).color, Achivements_UI::kKnown);
    ASSERT_TRUE(h.Shown(kRows + "Bog Starter/Reward/Take"));

    // Read after the shopping, so that the price of the ingredients does not enter the sum.
    const int before = GameCurrency::Instance->Coins;
    const int parts = GameCurrency::Instance->BoilParts;
    h.ClearSounds();
    h.Tap(kRows + "Bog Starter/Reward/Take");
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"ButtonClick", "GiveCoins"}));
    ASSERT_TRUE(h.Shown(kRewardMenu));
    EXPECT_EQ(h.Get<Label>(kRewardMenu + "/Backdrop/Panel/Title").text, "Collection complete!");
    EXPECT_EQ(h.Get<Label>(kRewardMenu + "/Coins/Amount").text, "250");
    EXPECT_EQ(h.Get<Label>(kRewardMenu + "/BoilParts/Amount").text, "1");
    EXPECT_EQ(GameCurrency::Instance->Coins, before + 250);
    EXPECT_EQ(GameCurrency::Instance->BoilParts, parts + 1);
    // The brew used up the Toad Eye that was bought, so both of these come from the reward: 0 + 2
    // = 2.
    EXPECT_EQ(w->Ingredient("Toad Eye").Quantity, 2);
    EXPECT_EQ(w->Ingredient("Bat Wing").Quantity, 1);
    EXPECT_EQ(h.Get<Label>(kIngredientRows + "Toad Eye/Count").text, "2");
    h.Tap(kRewardOk);
    h.Tap(kClose);
    OpenBook(h);
    EXPECT_FALSE(h.Shown(kRows + "Bog Starter/Reward/Take"));
    EXPECT_EQ(GameCurrency::Instance->Coins, before + 250);

    // The reward was saved with the ingredients it gave.
    w.reset();
    // The first session is gone by now and h refers into it, so everything from here on goes
    // through again.h.
    Workshop again(book.Run());
    OpenBook(again.h);
    EXPECT_EQ(Progress(again.h, "Bog Starter"), "(1/1)");
    EXPECT_TRUE(again.h.Shown(kRows + "Bog Starter/Reward"));
    EXPECT_FALSE(again.h.Shown(kRows + "Bog Starter/Reward/Take"));
    EXPECT_FALSE(again.h.Shown(kRows + "Welcome/Reward/Take"));
    EXPECT_EQ(again.Ingredient("Toad Eye").Quantity, 2);
}

// The page opens at the reward that waits, wherever it was left scrolled, and at its top when
// none waits: a collection far down the book is not sixty wheel notches away.
TEST(Achievements, ThePageOpensAtTheRewardThatWaits) {
    Workshop w;
    Harness& h = w.h;
    auto& view = h.Get<ScrollView>("Canvas/Achievements/Window/Panel/List");
    // Distance from the top edge of the list's view to the top edge of the row. Zero means the row
    // is the first thing seen, and a positive value puts it further down.
    auto top = [&](const std::string& row) {
        return h.Find(kRows + row)->CanvasRect().y - view.GetNode().CanvasRect().y;
    };
    OpenBook(h);
    h.Frames(2);
    EXPECT_NEAR(top("Apprentice's Welcome"), 0.0f, 1.0f);
    h.Tap(kRows + "Apprentice's Welcome/Reward/Take");
    h.Tap(kRewardOk);
    // A vertical position of 1 is the bottom of the list and 0 its top. Leaving it at the bottom
    // shows that the next opening moves the view by itself.
    view.SetNormalizedPosition({0.0f, 1.0f});
    h.Tap(kClose);

    // Setting the flags directly completes Swamp Lore without three brews. The page picks this up
    // when it opens.
    for (const char* recipe : {"Swamp Tonic", "Troll's Strength", "Bog Witch's Broth"})
        w.Recipe(recipe).IsDiscovered = true;
    OpenBook(h);
    h.Frames(2);
    ASSERT_TRUE(h.Shown(kRows + "Swamp Lore/Reward/Take"));
    EXPECT_NEAR(top("Swamp Lore"), 0.0f, 1.0f);
    h.Tap(kRows + "Swamp Lore/Reward/Take");
    h.Tap(kRewardOk);
    h.Tap(kClose);

    OpenBook(h);
    h.Frames(2);
    // Both rewards are taken and the list was last placed at Swamp Lore, so only a return to the
    // top gives 0.
    EXPECT_NEAR(view.NormalizedPosition().y, 0.0f, 1e-4f);
}

TEST(Achievements, TheBookStaysShutWhileABrewFillsThePlates) {
    Workshop w;
    Harness& h = w.h;
    w.Buy({"Toad Eye", "Troll Moss"});
    w.SendToCauldron("Toad Eye");
    w.SendToCauldron("Troll Moss");
    ASSERT_TRUE(ProgressOfMakingPotine::isAllPlatesPlaced);
    h.ClearSounds();
    OpenBook(h);
    // The tap is heard, but neither Take nor TurnPage follows it as they do when the book opens.
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"ButtonClick2"}));
    EXPECT_FALSE(h.Shown(kPage));
    EXPECT_TRUE(h.Shown(kGlow));
    EXPECT_NE(h.Find<AlchemistAnim>().animator->CurrentClip(), "Read");
}

// The page is one of the menus that take turns: another menu opening puts the book away, also
// while the alchemist is still taking it up.
TEST(Achievements, ThePageTakesTurnsWithTheOtherMenus) {
    Workshop w;
    Harness& h = w.h;
    OpenBook(h);
    ASSERT_TRUE(h.Shown(kPage));
    h.Tap("Canvas/Menu/Shop");
    EXPECT_FALSE(h.Shown(kPage));
    EXPECT_TRUE(h.Shown(kGlow));
    EXPECT_TRUE(h.Shown("Canvas/IngredientShop/Window"));

    h.Tap(kBook);
    // Checked without a wait: the shop closes at the tap itself, before the page appears.
    EXPECT_FALSE(h.Shown("Canvas/IngredientShop/Window"));
    h.Tap("Canvas/Menu/Sell");
    // No time passes between the two taps, so the page is still pending when the sell shop opens.
    // This wait is as long as OpenBook's, enough for a page that was not called off to appear.
    h.Wait(1.0);
    EXPECT_FALSE(h.Shown(kPage)) << "the reading pose came after the sell shop opened";
    EXPECT_TRUE(h.Shown("Canvas/SellShop/Window"));
}

// Clearing all progress takes every reward back, and a save written before the game had an
// achievements list loads as none taken.
TEST(Achievements, ClearAllAndAnOldSaveLeaveEveryRewardUntaken) {
    DataFolder folder;
    {
        // The block ends this session before the hand-built save is written over its file.
        Workshop w(folder.Run());
        OpenBook(w.h);
        w.h.Tap(kRows + "Apprentice's Welcome/Reward/Take");
        // Without a reward really taken, the checks after the clearing would pass for nothing.
        ASSERT_TRUE(w.Content().Achivements()[0]->IsRewarded);
        w.Manager().ClearAllSavedData();
        w.h.Frames(1);  // the save reaches the disk at the frame's end
        for (const Achivement* a : w.Content().Achivements())
            EXPECT_FALSE(a->IsRewarded) << a->AchivementName;
        const nrbf::Save saved = Decoded(folder.SaveFile());
        // Clearing keeps the list in the save, with one untaken entry for each collection, rather
        // than leaving it out.
        ASSERT_TRUE(saved.AchivementsData);
        EXPECT_EQ(saved.AchivementsData->size(), w.Content().Achivements().size());
        for (const nrbf::AchivementsSaveData& a : *saved.AchivementsData)
            EXPECT_FALSE(a.IsRewarded) << a.Name.value_or("");
    }
    nrbf::Save old;
    // An absent list, which is not the same as a list with no entries.
    old.AchivementsData = std::nullopt;
    old.PotioneInventoryData = {{"Swamp Tonic", true, true, true, false, false, true}};
    WriteBytes(folder.SaveFile(), Encoded(old));
    Workshop w(folder.Run());
    // Shows that the old save was really read. A save that was thrown away would leave the rewards
    // untaken too.
    EXPECT_TRUE(w.Recipe("Swamp Tonic").IsDiscovered);
    for (const Achivement* a : w.Content().Achivements())
        EXPECT_FALSE(a->IsRewarded) << a->AchivementName;
    OpenBook(w.h);
    EXPECT_TRUE(w.h.Shown(kRows + "Apprentice's Welcome/Reward/Take"));
}

}  // namespace
}  // namespace cauldron::testing
