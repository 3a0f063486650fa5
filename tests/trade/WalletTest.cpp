#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeHarness.h"
#include "brewing/BoilingIngridients.h"
#include "core/FindItemByName.h"
#include "core/Item.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "trade/BuyGameCurrency.h"

namespace cauldron::testing {
namespace {

TEST(Wallet, FreshInstallShowsItsCoinsAndPartsInTheFirstFrame) {
    Harness h;
    EXPECT_EQ(TextAt(h, "Canvas/TopBar/Coins/Amount"), "500");
    EXPECT_EQ(TextAt(h, "Canvas/TopBar/BoilParts/Amount"), "0");
    EXPECT_FALSE(Prefs(h).HasKey("Coins"));
    // Two potions to brew with, so the guild sends no purse to a wallet in debt.
    TakePotion(h, "Swamp Tonic", 2, 48);
    TakePotion(h, "Swamp Tonic", 2, 48);
    Wallet(h).UseCoins(600);
    h.Frames(1);
    EXPECT_EQ(TextAt(h, "Canvas/TopBar/Coins/Amount"), "-100");
    EXPECT_EQ(Prefs(h).GetInt("Coins"), -100);
    EXPECT_FALSE(Wallet(h).HasEnoughCoins(-99));
    EXPECT_TRUE(Wallet(h).HasEnoughCoins(-100));
}

TEST(Wallet, FivePartsMakeOneAnnouncementAndTheStoreHoldsWhatIsLeft) {
    struct Case {
        int start, add, raises, left;
    };
    // The cases cover no announcement, exactly five, two from one call, and a remainder: 0 + 12
    // announces twice and leaves 2.
    for (const Case c : {Case{0, 4, 0, 4}, Case{4, 1, 1, 0}, Case{0, 10, 2, 0}, Case{0, 12, 2, 2},
                         Case{3, 4, 1, 2}}) {
        Harness h;
        GameCurrency& wallet = Wallet(h);
        wallet.BoilParts = c.start;
        std::vector<int> storedAtRaise;
        // The handler runs inside AddBoilPart, as the results are checked with no frame in
        // between. The fallback of -1 tells a count never stored from a stored 0.
        wallet.OnBoilPartsEnough.Subscribe(nullptr, nullptr, [&](Component*) {
            storedAtRaise.push_back(Prefs(h).GetInt("BoilParts", -1));
        });
        wallet.AddBoilPart(c.add);
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        EXPECT_EQ(static_cast<int>(storedAtRaise.size()), c.raises);
        EXPECT_EQ(wallet.BoilParts, c.left);
        EXPECT_EQ(Prefs(h).GetInt("BoilParts", -1), c.left);
        // Each announcement already sees the count after its own deduction.
        for (std::size_t i = 0; i < storedAtRaise.size(); ++i) {
            // For 0 + 12 the first announcement must see 7 and the second 2, so each deduction is
            // stored before its own announcement, not once at the end.
            EXPECT_EQ(storedAtRaise[i], c.start + c.add - 5 * static_cast<int>(i + 1));
        }
    }
}

TEST(Wallet, CoinsAndPartsComeBackAfterARestart) {
    Harness h;
    Wallet(h).AddCoins(250);
    // Three parts stay below five, so no upgrade spends them before the restart.
    Wallet(h).AddBoilPart(3);
    h.Restart();
    h.Frames(1);
    EXPECT_EQ(Wallet(h).Coins, 750);
    EXPECT_EQ(Wallet(h).BoilParts, 3);
    EXPECT_EQ(TextAt(h, "Canvas/TopBar/Coins/Amount"), "750");
}

TEST(FindItemByName, FindsCatalogueIngredientsByTheirExactName) {
    Harness h;
    FindItemByName& lookUp = h.Find<FindItemByName>();
    ASSERT_EQ(FindItemByName::Instance, &lookUp);
    Item* eye = lookUp.FindItem("Toad Eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->id, 2);
    // Neither case nor a trailing space is forgiven.
    EXPECT_EQ(lookUp.FindItem("toad eye"), nullptr);
    EXPECT_EQ(lookUp.FindItem("Toad Eye "), nullptr);
    // Potions that recipes use as ingredients are not for sale, so not found.
    EXPECT_EQ(lookUp.FindItem("Health Potion"), nullptr);
}

// What the cauldron looks like: its stored level, the plate slots shown and the pot's picture.
struct CauldronLook {
    std::string stored;
    int plates = 0;
    std::vector<std::string> shownSlots;
    std::string pot;
};

// Gathers the look from the store, the scene and a static count, so call it after a frame has
// followed the change. If the Plates node is absent, shownSlots stays empty instead of the loop
// failing.
CauldronLook Look(Harness& h) {
    CauldronLook look;
    look.stored = Prefs(h).GetString("BoilLvlStage", "(none)");
    look.plates = BoilingIngridients::amountOfBoilPlates;
    Node* plates = h.Find("Canvas/Brewing/Plates");
    for (std::size_t i = 0; plates != nullptr && i < plates->ChildCount(); ++i) {
        if (plates->Child(i)->ActiveSelf())
            look.shownSlots.push_back(plates->Child(i)->Name());
    }
    look.pot = h.Get<SpriteRenderer>("World/Cauldron/Pot").picture.key;
    return look;
}

TEST(CauldronUpgrade, FiveBoilPartsGiveAThirdPlateThatARestartKeeps) {
    Harness h;
    h.Frames(1);
    EXPECT_EQ(Look(h).shownSlots, (std::vector<std::string>{"Plate1_1", "Plate1_2"}));
    Wallet(h).AddBoilPart(5);
    h.Frames(1);
    const CauldronLook after = Look(h);
    EXPECT_EQ(after.stored, "Two");
    EXPECT_EQ(after.plates, 3);
    EXPECT_EQ(after.shownSlots, (std::vector<std::string>{"Plate2_1", "Plate2_2", "Plate2_3"}));
    EXPECT_EQ(after.pot, "cauldron/cauldron_2.svg");
    EXPECT_EQ(Wallet(h).BoilParts, 0);

    h.Restart();
    h.Frames(1);
    const CauldronLook restored = Look(h);
    // The parts were spent down to 0, so the level cannot be worked out from them again; it has to
    // come from what was stored.
    EXPECT_EQ(restored.plates, 3);
    EXPECT_EQ(restored.shownSlots, after.shownSlots);
    EXPECT_EQ(restored.pot, after.pot);
}

TEST(CauldronUpgrade, TenPartsAtOnceGoStraightToThreeWhichIsTheTop) {
    Harness h;
    Wallet(h).AddBoilPart(10);
    h.Frames(1);
    CauldronLook top = Look(h);
    EXPECT_EQ(top.stored, "Three");
    EXPECT_EQ(top.plates, 4);
    EXPECT_EQ(top.shownSlots.size(), 4u);
    EXPECT_EQ(top.pot, "cauldron/cauldron_3.svg");

    // Five more parts could buy nothing: they are paid as their worth in coins, and nothing
    // else changes.
    const int coins = Wallet(h).Coins;
    EXPECT_EQ(Wallet(h).AddBoilPart(5), 10000);
    h.Frames(1);
    const CauldronLook still = Look(h);
    EXPECT_EQ(Wallet(h).BoilParts, 0);
    EXPECT_EQ(Wallet(h).Coins, coins + 10000);
    EXPECT_EQ(Prefs(h).GetInt("Coins"), coins + 10000);
    EXPECT_EQ(still.stored, "Three");
    EXPECT_EQ(still.shownSlots, top.shownSlots);
    EXPECT_EQ(still.plates, 4);
}

// Parts that arrive with the last upgrade, or that the wallet held when it came, are kept: the
// largest cauldron never takes five of them for nothing, in this run or the next.
TEST(CauldronUpgrade, PartsLeftOverAtTheLargestCauldronAreKept) {
    Harness h;
    Wallet(h).AddBoilPart(5);
    Wallet(h).AddBoilPart(4);
    h.Frames(1);
    ASSERT_EQ(Look(h).stored, "Two");
    const int coins = Wallet(h).Coins;
    Wallet(h).AddBoilPart(7);
    h.Frames(1);
    EXPECT_EQ(Look(h).stored, "Three");
    EXPECT_EQ(Wallet(h).BoilParts, 6);
    EXPECT_EQ(Wallet(h).Coins, coins);
    Wallet(h).CheckBoilParts();
    EXPECT_EQ(Wallet(h).BoilParts, 6);
    h.Restart();
    h.Frames(1);
    EXPECT_EQ(Wallet(h).BoilParts, 6);
    EXPECT_EQ(TextAt(h, "Canvas/TopBar/BoilParts/Amount"), "6");
}

TEST(CauldronUpgrade, AnUpgradeWhileSomethingLiesOnThePlatesMovesItToTheBiggerSet) {
    Harness h;
    BuyInShop(h, {"Toad Eye"});
    SendToCauldron(h, "Toad Eye");
    Wallet(h).AddBoilPart(5);
    h.Frames(1);
    auto& plates = h.Find<BoilingIngridients>();
    const auto& slots = plates.listOfTemplatesSecondLvl;
    ASSERT_EQ(slots.size(), 3u);
    // The ingredient laid before is still seen where it lay, and still in the brew.
    EXPECT_TRUE(slots[0].isPlaced);
    EXPECT_EQ(slots[0].laid.name, "Toad Eye");
    ASSERT_NE(slots[0].spriteHolder, nullptr);
    EXPECT_EQ(slots[0].spriteHolder->color.a, 1.0f);
    EXPECT_FALSE(slots[1].isPlaced);
    EXPECT_FALSE(slots[2].isPlaced);
    EXPECT_EQ(h.Find<ProgressOfMakingPotine>().NameOfIngridients.size(), 1u);
    // And it can be taken back from the new plate.
    h.Tap("Canvas/Brewing/Plates/Plate2_1");
    EXPECT_FALSE(slots[0].isPlaced);
    EXPECT_TRUE(h.Find<ProgressOfMakingPotine>().NameOfIngridients.empty());
    EXPECT_EQ(TextAt(h, kIngredients + "Toad Eye/Count"), "1");
}

// The framework builds a new fixture for each test, so coins, parts and the stored level start
// afresh every time.
class BoilPartMenu : public ::testing::Test {
  protected:
    Harness h;
    void Open() { h.Tap("Canvas/TopBar/BoilParts/Add"); }
    // The label shows five less the parts held: 3 held reads "2", and 0 held reads "5".
    std::string Missing() { return TextAt(h, kPartsPanel + "NextLevel/Amount"); }
};

TEST_F(BoilPartMenu, OpensOnThePlusButtonShowingThePartsStillMissing) {
    Wallet(h).BoilParts = 3;
    Open();
    EXPECT_TRUE(h.Shown(kPartsWindow));
    EXPECT_EQ(Missing(), "2");
    EXPECT_EQ(h.Sounds().back(), "ButtonClick2");
    h.Tap(kPartsPanel + "Close");
    EXPECT_FALSE(h.Shown(kPartsWindow));
}

TEST_F(BoilPartMenu, APartCostsExactly2000Coins) {
    // A potion to sell, so the guild sends no purse when the wallet runs dry.
    TakePotion(h, "Swamp Tonic", 2, 48);
    Wallet(h).Coins = 1999;
    Open();
    EXPECT_LT(h.Get<Image>(kPartsPanel + "NextLevel/Buy").color.a, 1.0f);
    h.ClearSounds();
    h.Tap(kPartsPanel + "NextLevel/Buy");
    EXPECT_EQ(Wallet(h).Coins, 1999);
    EXPECT_EQ(Wallet(h).BoilParts, 0);
    EXPECT_TRUE(h.Sounds().empty());

    EXPECT_FALSE(h.Shown(kPartsConfirm)) << "nothing to ask about without the coins";

    // 2000 coins do not go on one tap: the button asks, and Cancel keeps them.
    Wallet(h).Coins = 2000;
    h.Tap(kPartsPanel + "NextLevel/Buy");
    ASSERT_TRUE(h.Shown(kPartsConfirm));
    EXPECT_EQ(TextAt(h, kPartsConfirm + "/Panel/Message"), "Spend 2000$ on one boil part?");
    EXPECT_EQ(Wallet(h).Coins, 2000);
    h.Tap(kPartsConfirm + "/Panel/Cancel");
    EXPECT_FALSE(h.Shown(kPartsConfirm));
    EXPECT_EQ(Wallet(h).Coins, 2000);
    EXPECT_EQ(Wallet(h).BoilParts, 0);
    h.Tap(kPartsPanel + "NextLevel/Buy");
    h.ClearSounds();
    h.Tap(kPartsConfirm + "/Panel/Buy");
    EXPECT_FALSE(h.Shown(kPartsConfirm));
    EXPECT_EQ(Wallet(h).Coins, 0);
    EXPECT_EQ(Wallet(h).BoilParts, 1);
    EXPECT_EQ(Missing(), "4");
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"BuyItem"}));
    EXPECT_LT(h.Get<Image>(kPartsPanel + "NextLevel/Buy").color.a, 1.0f);
    Wallet(h).Coins = 2000;
    Open();
    EXPECT_EQ(h.Get<Image>(kPartsPanel + "NextLevel/Buy").color.a, 1.0f);
}

TEST_F(BoilPartMenu, TheFifthPartUpgradesTheCauldron) {
    Wallet(h).Coins = 2500;
    Wallet(h).BoilParts = 4;
    Open();
    h.Tap(kPartsPanel + "NextLevel/Buy");
    h.Tap(kPartsConfirm + "/Panel/Buy");
    EXPECT_EQ(Wallet(h).BoilParts, 0);
    EXPECT_EQ(Missing(), "5");
    EXPECT_EQ(Prefs(h).GetString("BoilLvlStage"), "Two");
    // The bigger cauldron is told in front of the menu, with its new pot, until its OK.
    ASSERT_TRUE(h.Shown(kLevelUp));
    EXPECT_EQ(TextAt(h, kLevelUp + "/Panel/Message"),
              "It has 3 plates now: recipes of three ingredients can be brewed. Lay two or "
              "more, then press Boil!");
    EXPECT_FALSE(h.Get<Image>(kLevelUp + "/Panel/Picture").picture.key.empty());
    EXPECT_TRUE(h.Shown(kPartsWindow));
    h.Tap(kLevelUp + "/Panel/OK");
    EXPECT_FALSE(h.Shown(kLevelUp));
    EXPECT_TRUE(h.Shown(kPartsWindow));
}

TEST_F(BoilPartMenu, TheStarterGiftIsGivenOnceAndItsControlIsGoneForGood) {
    Wallet(h).BoilParts = 4;
    Open();
    h.ClearSounds();
    h.Tap(kPartsPanel + "StarterGift");
    // The gift is worth 2500 coins and two parts: 500 + 2500 = 3000, and 4 + 2 - 5 = 1 with a
    // single upgrade.
    EXPECT_EQ(Wallet(h).Coins, 3000);
    EXPECT_EQ(Wallet(h).BoilParts, 1);
    EXPECT_EQ(Missing(), "4");
    EXPECT_EQ(Prefs(h).GetString("BoilLvlStage"), "Two");
    // The bigger cauldron's fanfare, then the gift's.
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Win", "Win", "GiveCoins"}));
    EXPECT_FALSE(h.Shown(kPartsPanel + "StarterGift"));
    EXPECT_EQ(h.Get<Image>(kPartsPanel + "NextLevel/Buy").color.a, 1.0f);

    // However it is reached again, it gives nothing more, in this run or the next.
    h.Find<BuyGameCurrency>().OnStartBoosterBuy();
    EXPECT_EQ(Wallet(h).Coins, 3000);
    h.Restart();
    h.Tap("Canvas/TopBar/BoilParts/Add");
    EXPECT_FALSE(h.Shown(kPartsPanel + "StarterGift"));
    h.Find<BuyGameCurrency>().OnStartBoosterBuy();
    EXPECT_EQ(Wallet(h).Coins, 3000);
    EXPECT_EQ(Wallet(h).BoilParts, 1);
}

TEST_F(BoilPartMenu, AtTheLargestCauldronNoPartIsSoldForNothing) {
    Wallet(h).AddBoilPart(10);
    Wallet(h).Coins = 5000;
    Open();
    EXPECT_FALSE(h.Shown(kPartsPanel + "NextLevel/Buy"));
    EXPECT_TRUE(h.Shown(kPartsPanel + "Largest"));
    EXPECT_EQ(TextAt(h, kPartsPanel + "Largest"),
              "Your cauldron is as big as it gets.\nBoil parts that come your way now are paid "
              "as 2000$ each.");
    h.Find<BuyGameCurrency>().BuyBoilParts();
    EXPECT_EQ(Wallet(h).Coins, 5000);
    EXPECT_EQ(Wallet(h).BoilParts, 0);
    // The starter gift offers what it will pay: its two parts as coins.
    EXPECT_EQ(TextAt(h, kPartsPanel + "StarterGift/Label"), "Starter gift:\n6500$");
    h.Tap(kPartsPanel + "StarterGift");
    EXPECT_EQ(Wallet(h).Coins, 11500);
    EXPECT_EQ(Wallet(h).BoilParts, 0);
}

// Rewards at the largest cauldron offer and pay their parts as coins, where the player sees them
// before taking them.
TEST_F(BoilPartMenu, RewardsAtTheLargestCauldronOfferTheirPartsAsCoins) {
    GameCurrency& wallet = Wallet(h);
    EXPECT_EQ(wallet.Payable(300, 1).coins, 300);
    EXPECT_EQ(wallet.Payable(300, 1).boilParts, 1);
    wallet.AddBoilPart(10);
    EXPECT_EQ(wallet.Payable(300, 1).coins, 2300);
    EXPECT_EQ(wallet.Payable(300, 1).boilParts, 0);
    EXPECT_EQ(wallet.Payable(300, 0).coins, 300);
    Open();
    EXPECT_EQ(TextAt(h, kPartsPanel + "StarterGift/Label"), "Starter gift:\n6500$");
    h.Tap(kPartsPanel + "Close");
    // The achievements book says it on each row as the book opens.
    const std::string pays =
        "Canvas/Achievements/Window/Panel/List/Content/Journeyman's Shelf/Pays";
    EXPECT_EQ(TextAt(h, pays), "Reward: 500$, 1 boil part");
    h.Tap("Canvas/Menu/Achievements");
    EXPECT_EQ(TextAt(h, pays), "Reward: 2500$");
}

}  // namespace
}  // namespace cauldron::testing
