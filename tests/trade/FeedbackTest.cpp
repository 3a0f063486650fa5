#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TradeHarness.h"
#include "platform/Image.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

inline const std::string kPurse = "Canvas/GuildPurse/Window";

// The purse comes to every workshop that can no longer get to a brew, and only there, and tops
// the wallet up to the cheapest recipe (Toad Eye 20 and Troll Moss 24) whatever it held.
TEST(GuildPurse, ComesWheneverNoBrewCanBeReached) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> leave;
        bool purse;
        int coinsAfter;
    };
    const Case cases[] = {
        {"12 coins and nothing else", [](Harness& h) { Wallet(h).Coins = 12; }, true, 44},
        {"a debt from an old save", [](Harness& h) { Wallet(h).Coins = -200; }, true, 44},
        {"coins for two ingredients", [](Harness& h) { Wallet(h).Coins = 40; }, false, 40},
        {"coins for one ingredient only", [](Harness& h) { Wallet(h).Coins = 20; }, true, 44},
        {"one ingredient in the satchel and 5 coins",
         [](Harness& h) {
             BuyInShop(h, {"Bat Wing"});
             Wallet(h).Coins = 5;
         },
         true, 44},
        {"one ingredient in the satchel and coins for another",
         [](Harness& h) {
             BuyInShop(h, {"Bat Wing"});
             Wallet(h).Coins = 20;
         },
         false, 20},
        {"one ingredient on a plate and no coins",
         [](Harness& h) {
             BuyInShop(h, {"Bat Wing"});
             SendToCauldron(h, "Bat Wing");
             Wallet(h).Coins = 0;
         },
         true, 44},
        {"two ingredients and no coins",
         [](Harness& h) {
             BuyInShop(h, {"Bat Wing", "Toad Eye"});
             Wallet(h).Coins = 0;
         },
         false, 0},
        {"a potion that sells for two ingredients",
         [](Harness& h) {
             TakePotion(h, "Swamp Tonic", 2, 48);
             Wallet(h).Coins = 3;
         },
         false, 3},
        {"the tutorial running",
         [](Harness& h) {
             // The harness's scene ends the tour again on the way out.
             Tutorial::InTutorial = true;
             Wallet(h).Coins = 3;
         },
         false, 3},
    };
    for (const Case& c : cases) {
        Harness h;
        c.leave(h);
        h.Frames(2);
        EXPECT_EQ(h.Shown(kPurse), c.purse) << c.what;
        EXPECT_EQ(Wallet(h).Coins, c.coinsAfter) << c.what;
    }
}

TEST(GuildPurse, SendsOnePurseAndTheNoteClosesForGood) {
    Harness h;
    Wallet(h).Coins = 0;
    h.Frames(2);
    ASSERT_TRUE(h.Shown(kPurse));
    EXPECT_EQ(h.Sounds().back(), "GiveCoins");
    h.Tap(kPurse + "/Panel/OK");
    h.Frames(2);
    EXPECT_FALSE(h.Shown(kPurse));
    EXPECT_EQ(Wallet(h).Coins, 44);
    // The wallet comes back from the data folder with its 44 coins, so the player is no longer
    // stuck and no second purse is due.
    h.Restart();
    h.Frames(2);
    EXPECT_FALSE(h.Shown(kPurse));
    EXPECT_EQ(Wallet(h).Coins, 44);
}

TEST(ShopRows, ThoseTheWalletCannotPayForFade) {
    Harness h;
    // Two potions to brew with keep the guild's purse away once the coins are spent.
    TakePotion(h, "Swamp Tonic", 2, 48);
    TakePotion(h, "Swamp Tonic", 2, 48);
    Wallet(h).Coins = 21;
    h.Tap(kShopButton);
    EXPECT_EQ(h.Get<Image>(kShopRows + "Toad Eye/Icon").color.a, 1.0f);
    EXPECT_LT(h.Get<Image>(kShopRows + "Bat Wing/Icon").color.a, 1.0f);
    BuyInShop(h, {"Toad Eye"});
    EXPECT_LT(h.Get<Image>(kShopRows + "Toad Eye/Icon").color.a, 1.0f);
}

inline const std::string kFlash = "Canvas/Flash/Banner";

TEST(FlashNotice, SaysWhyATapDuringABoilDoesNothingAndGoesBySelf) {
    Harness h;
    BuyInShop(h, {"Toad Eye", "Troll Moss", "Bat Wing"});
    TakePotion(h, "Swamp Tonic", 2, 48);
    SendToCauldron(h, "Toad Eye");
    SendToCauldron(h, "Troll Moss");
    ASSERT_TRUE(ProgressOfMakingPotine::isAllPlatesPlaced);
    EXPECT_FALSE(h.Shown(kFlash));
    for (const std::string& entry :
         {kIngredients + "Bat Wing/Button",
          std::string("Canvas/Potions/List/Content/Swamp Tonic/Button")}) {
        // Emptied for each entry, so the list compared below holds this tap's cue and nothing from
        // the tap before.
        h.ClearSounds();
        h.Tap(entry);
        EXPECT_TRUE(h.Shown(kFlash)) << entry;
        EXPECT_EQ(TextAt(h, kFlash + "/Message"), "The cauldron is boiling: wait for the potion.");
        // The refusal cue, as the shop plays when the coins do not reach.
        EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"NotEnough"})) << entry;
        // 180 frames of 1/60 s: the banner has three seconds to go by itself.
        h.Frames(60 * 3);
        EXPECT_FALSE(h.Shown(kFlash)) << entry;
    }
}

// A bigger cauldron is a card in front of whatever menu paid for it (here the quest panel),
// with the new pot and what its plates allow; ten parts at once say so of the largest one.
TEST(LevelUpCard, ShowsTheBiggerCauldronInFrontOfTheOpenMenu) {
    Harness h;
    h.Frames(1);
    h.Tap("Canvas/Menu/Quests");
    h.ClearSounds();
    Wallet(h).AddBoilPart(10);
    h.Frames(1);
    ASSERT_TRUE(h.Shown(kLevelUp));
    EXPECT_TRUE(h.Shown("Canvas/Quests/Window"));
    EXPECT_FALSE(h.Shown(kFlash));
    EXPECT_EQ(TextAt(h, kLevelUp + "/Panel/Message"),
              "It has 4 plates now: recipes of four ingredients can be brewed. Lay two or "
              "more, then press Boil!");
    EXPECT_EQ(h.Sounds().back(), "Win");
    // The card lies over the quest panel, so that it takes the taps there.
    const Node* canvas = h.Find("Canvas");
    std::size_t quests = 0, card = 0;
    for (std::size_t i = 0; i < canvas->ChildCount(); ++i) {
        quests = canvas->Child(i)->Name() == "Quests" ? i : quests;
        card = canvas->Child(i)->Name() == "LevelUp" ? i : card;
    }
    EXPECT_GT(card, quests);
    h.Tap(kLevelUp + "/Panel/OK");
    EXPECT_FALSE(h.Shown(kLevelUp));
    EXPECT_TRUE(h.Shown("Canvas/Quests/Window"));
}

}  // namespace
}  // namespace cauldron::testing
