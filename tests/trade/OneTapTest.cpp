#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TradeHarness.h"
#include "brewing/BoilingIngridients.h"
#include "core/MenuManager.h"
#include "platform/TapTargets.h"
#include "trade/UI_PotionInventory.h"
#include "trade/UI_SellShop.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

const std::string kResult = "Canvas/Brewing/Result";
const std::string kNext = "Canvas/Tutorial/Next";

int OwnedPotions(Harness& h) {
    int owned = 0;
    for (const Potion& p : h.Find<UI_PotionInventory>().existingPotions)
        owned += p.isPotionInInventory ? 1 : 0;
    return owned;
}

// A button tapped three times in three frames in a row, as a quick finger does, where its tap
// opens or closes what lies over the place: the first tap acts, the others land on what was
// not there when the burst began and do nothing.
struct Burst {
    const char* name;
    bool tour;
    // Makes ready and answers the point the finger taps.
    std::function<Vector2(Harness&)> setUp;
    std::function<void(Harness&)> check;
};

const Burst kBursts[] = {
    {"Buy", false,
     [](Harness& h) {
         h.Tap(kShopButton);
         h.Tap(kShopRows + "Toad Eye/Button");
         return h.Centre(kBuy);
     },
     [](Harness& h) {
         // One Toad Eye at its first price, and no other row's detail opened under the burst.
         EXPECT_EQ(Wallet(h).Coins, 500 - 20);
         EXPECT_FALSE(h.Shown(kDetail));
         EXPECT_EQ(h.Find(kIngredients + "Mandrake Root"), nullptr);
     }},
    {"Sell", false,
     [](Harness& h) {
         TakePotion(h, "Health Potion", 1, 15);
         TakePotion(h, "Swamp Tonic", 4, 48);
         TakePotion(h, "Health Potion", 1, 15);
         h.Tap(kSellButton);
         h.Tap(kSellRows + "Swamp Tonic/Button");
         return h.Centre(kSellRows + "Swamp Tonic/SellMenu/Sell");
     },
     [](Harness& h) {
         EXPECT_EQ(Wallet(h).Coins, 557);
         EXPECT_EQ(OwnedPotions(h), 2);
         for (Node* row : h.Find<UI_SellShop>().UIshopPotionList)
             EXPECT_FALSE(row->Child(5)->ActiveSelf()) << row->Path() << " opened its menu";
     }},
    {"To cauldron", false,
     [](Harness& h) {
         BuyInShop(h, {"Toad Eye", "Toad Eye", "Bat Wing"});
         h.Tap(kIngredients + "Toad Eye/Button");
         return h.Centre(kIngredients + "Toad Eye/Menu/ToCauldron");
     },
     [](Harness& h) {
         h.AwaitThrow();
         EXPECT_EQ(BoilingIngridients::amountOfIngridientsOnPlates, 1);
         EXPECT_FALSE(h.Shown(kIngredients + "Toad Eye/Menu"));
         EXPECT_FALSE(h.Shown(kIngredients + "Bat Wing/Menu"));
     }},
    {"the result card", false,
     [](Harness& h) {
         BuyInShop(h, {"Toad Eye", "Troll Moss"});
         SendToCauldron(h, "Toad Eye");
         SendToCauldron(h, "Troll Moss");
         h.Wait(21.0);
         EXPECT_TRUE(h.Shown(kResult));
         return h.Centre(kResult);
     },
     [](Harness& h) {
         EXPECT_EQ(OwnedPotions(h), 1);
         EXPECT_FALSE(h.Shown(kResult));
         EXPECT_EQ(h.Find<MenuManager>().OpenMenu(), "");
     }},
    {"Next", true,
     [](Harness& h) {
         // The tour's second step: its last line typing, the tap target over its box. The
         // first tap shows the line whole and takes the target away; the rest of the burst
         // reaches nothing under it.
         Tutorial& tour = h.Find<Tutorial>();
         for (int i = 0; i < 40 && !(tour.sentenceId == 2 && tour.sentences.empty()); ++i)
             h.Tap(kNext);
         EXPECT_TRUE(h.Shown(kNext));
         return h.Centre(kNext);
     },
     [](Harness& h) {
         EXPECT_FALSE(h.Shown(kNext));
         EXPECT_EQ(h.Find<Tutorial>().sentenceId, 2);
         EXPECT_EQ(h.Find<MenuManager>().OpenMenu(), "");
         EXPECT_FALSE(h.Shown(kIngredients + "Mandrake Root/Menu"));
     }},
    {"Close", false,
     [](Harness& h) {
         h.Tap(kSellButton);
         return h.Centre(kSellClose);
     },
     [](Harness& h) {
         EXPECT_FALSE(h.Shown(kSellWindow));
         EXPECT_EQ(h.Find<MenuManager>().OpenMenu(), "");
         EXPECT_FALSE(h.Shown("Canvas/SettingsMenu/Window"));
     }},
};

TEST(OneTap, ABurstOfTapsInSuccessiveFramesActsOnce) {
    for (const Burst& burst : kBursts) {
        SCOPED_TRACE(burst.name);
        Harness::Options options;
        options.tutorial = burst.tour;
        Harness h(options);
        const Vector2 at = burst.setUp(h);
        // The player has seen the place before the burst begins.
        h.Wait(TapTargets::kSettle);
        for (int i = 0; i < 3; ++i)
            h.FingerTapAt(at);
        burst.check(h);
    }
}

}  // namespace
}  // namespace cauldron::testing
