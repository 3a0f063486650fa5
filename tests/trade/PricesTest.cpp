/*
 * Checks how an ingredient's price climbs with its purchase count and how that count wears off
 * with time. The decay tests seed the counts, move the harness clock and open the shop, which
 * applies the whole periods elapsed since a stamp kept in the preferences. They then compare
 * counts, prices, save calls and that stamp.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "TradeHarness.h"
#include "core/FindItemByName.h"
#include "core/Item.h"
#include "platform/DateTime.h"
#include "trade/ItemPriceChanges.h"

namespace cauldron::testing {
namespace {

// The rows fit base + (count / 2)^3 * base / Modifier with the fraction dropped: base 25 at count
// 5 gives 25 + 15.625 * 25 / 50 = 32.8, so 32.
TEST(CapToPriceFunction, RaisesTheBasePriceByTheCubeOfHalfTheCount) {
    struct Row {
        int base;
        std::array<int, 13> byCount;
    };
    const Row table[] = {
        {10, {10, 10, 10, 10, 11, 13, 15, 18, 22, 28, 35, 43, 53}},
        {25, {25, 25, 25, 26, 29, 32, 38, 46, 57, 70, 87, 108, 133}},
        {100, {100, 100, 102, 106, 116, 131, 154, 185, 228, 282, 350, 432, 532}},
    };
    ItemPriceChanges prices;
    ASSERT_EQ(prices.Modifier, 50);
    for (const Row& row : table) {
        for (int count = 0; count <= 12; ++count) {
            EXPECT_EQ(prices.CapToPriceFunction(count, row.base),
                      row.byCount[static_cast<std::size_t>(count)])
                << "base " << row.base << ", count " << count;
        }
    }
    // A count from a damaged save cannot push the price past the largest sum of coins.
    EXPECT_EQ(prices.CapToPriceFunction(1'000'000, 150), 2147483647);
}

// The shop of a workshop whose decay period is an hour, with purchase counts as a load would
// leave them.
class PriceDecay : public ::testing::Test {
  protected:
    // Declared first because members initialise in order and those below are taken from it.
    Harness h;
    ItemPriceChanges& prices = h.Find<ItemPriceChanges>();
    int saves = 0;
    DateTime started = h.Clock().NowUtc();

    void SetUp() override {
        prices.MinutesToUpdateCap = 60;
        prices.saveLoadManager.SetHandler([this] { ++saves; });
    }
    Item& Ingredient(const std::string& name) { return *FindItemByName::Instance->FindItem(name); }
    void OpenShopAfter(int minutes) {
        // The clock moves in seconds; negative minutes set it back.
        h.Clock().Advance(minutes * 60);
        h.Tap(kShopButton);
    }
    std::string Stamp() { return Prefs(h).GetString("removeBuyCapTick"); }
    std::string RowPrice(const std::string& name) { return TextAt(h, kShopRows + name + "/Price"); }
};

TEST_F(PriceDecay, WholePeriodsWearTheCountsDownAndTheRestOfThePeriodIsDropped) {
    prices.itemsBuyedTimes = {{"Toad Eye", 5}, {"Bat Wing", 2}, {"Moonpetal", 7}};
    OpenShopAfter(150);
    // Two whole periods: 5 -> 3 and 7 -> 5; Bat Wing reaches 0 and is sold at its base again.
    EXPECT_EQ(prices.itemsBuyedTimes,
              (std::map<std::string, std::int32_t>{{"Moonpetal", 5}, {"Toad Eye", 3}}));
    // Price follows the current count, while the row quotes one purchase more: Moonpetal has 35 +
    // 10.9, so 45, here and 35 + 18.9, so 53, in the row.
    EXPECT_EQ(Ingredient("Toad Eye").Price, prices.CapToPriceFunction(3, 20));
    EXPECT_EQ(Ingredient("Moonpetal").Price, prices.CapToPriceFunction(5, 35));
    EXPECT_EQ(Ingredient("Bat Wing").Price, 22);
    // The row shows what the next purchase, the sixth, will cost.
    EXPECT_EQ(RowPrice("Moonpetal"), std::to_string(prices.CapToPriceFunction(6, 35)) + "$");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Stamp(), h.Clock().NowUtc().ToString());

    // The 30 minutes left over do not count towards the next period.
    h.Tap(kShopClose);
    // The stamp moved to the opening at 150 minutes, not to the period's end at 120; otherwise 30
    // + 59 = 89 minutes would already take one off.
    OpenShopAfter(59);
    EXPECT_EQ(prices.itemsBuyedTimes.at("Toad Eye"), 3);
    h.Tap(kShopClose);
    OpenShopAfter(1);
    EXPECT_EQ(prices.itemsBuyedTimes.at("Toad Eye"), 2);
}

TEST_F(PriceDecay, LessThanAPeriodChangesNothingAndSavesNothing) {
    prices.itemsBuyedTimes = {{"Toad Eye", 5}};
    const std::string stamp = Stamp();
    OpenShopAfter(59);
    EXPECT_EQ(prices.itemsBuyedTimes.at("Toad Eye"), 5);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Stamp(), stamp);
    h.Tap(kShopClose);
    // The opening at 59 minutes left the stamp alone, so this one minute completes the period.
    // Restamping at every opening would let frequent visits keep the counts from ever wearing
    // down.
    OpenShopAfter(1);
    EXPECT_EQ(prices.itemsBuyedTimes.at("Toad Eye"), 4);
    EXPECT_EQ(saves, 1);
}

TEST_F(PriceDecay, APeriodEndingWhileTheShopIsOpenLowersTheShownAndThePaidPriceAlike) {
    prices.itemsBuyedTimes = {{"Toad Eye", 5}};
    OpenShopAfter(0);
    EXPECT_EQ(RowPrice("Toad Eye"), std::to_string(prices.CapToPriceFunction(6, 20)) + "$");
    // The row was drawn at 30 for a count of 6; after this hour the detail view and the wallet
    // must agree on 26, for a count of 5.
    h.Clock().Advance(60 * 60);
    h.Tap(kShopRows + "Toad Eye/Button");
    // Counted to 6 and worn down to 5 by the purchase's own decay.
    const int price = prices.CapToPriceFunction(5, 20);
    EXPECT_EQ(TextAt(h, kDetail + "/Price"), std::to_string(price) + "$");
    const int before = Wallet(h).Coins;
    h.Tap(kBuy);
    EXPECT_EQ(Wallet(h).Coins, before - price);
}

TEST_F(PriceDecay, AStampThatCannotBeReadRestartsThePeriodInsteadOfBlockingTheShop) {
    prices.itemsBuyedTimes = {{"Toad Eye", 5}};
    for (const char* bad : {"", "23.12.2026 12:00", "99/99/2026 25:61:61"}) {
        Prefs(h).SetString("removeBuyCapTick", bad);
        // Ten periods pass, enough to wear 5 down to nothing, yet the count must stay and the
        // stamp become the current time.
        OpenShopAfter(600);
        EXPECT_TRUE(h.Shown(kShopWindow)) << bad;
        EXPECT_EQ(prices.itemsBuyedTimes.at("Toad Eye"), 5) << bad;
        EXPECT_EQ(Stamp(), h.Clock().NowUtc().ToString()) << bad;
        h.Tap(kShopClose);
    }
    EXPECT_EQ(saves, 0);
    OpenShopAfter(60);
    EXPECT_EQ(prices.itemsBuyedTimes.at("Toad Eye"), 4);
}

TEST_F(PriceDecay, AClockSetBackDecaysNothingUntilAPeriodHasPassedTheStamp) {
    prices.itemsBuyedTimes = {{"Toad Eye", 5}};
    OpenShopAfter(-600);
    h.Tap(kShopClose);
    // Going 660 minutes forward from 600 back lands 60 past the stamp, one period. Had the earlier
    // opening rewritten the stamp, eleven periods would have removed the entry.
    OpenShopAfter(660);
    EXPECT_EQ(prices.itemsBuyedTimes.at("Toad Eye"), 4);
}

TEST_F(PriceDecay, MorePeriodsThanAnIntHoldsStillEmptyEveryCount) {
    prices.itemsBuyedTimes = {{"Toad Eye", 2147483647}, {"Bat Wing", 3}};
    prices.MinutesToUpdateCap = 1;
    // Some five thousand million minutes: more periods than a 32-bit count.
    Prefs(h).SetString("removeBuyCapTick", "01/01/0001 00:00:00");
    // The dates lie 5,258,963,520 minutes apart. Cut to 32 bits that is 963,996,224, which would
    // leave Toad Eye a count above a thousand million.
    h.Clock().Set(*DateTime::FromCivil(9999, 12, 31, 0, 0, 0));
    OpenShopAfter(0);
    EXPECT_TRUE(prices.itemsBuyedTimes.empty());
    EXPECT_EQ(Ingredient("Toad Eye").Price, 20);
}

TEST(PriceTimer, OnlyTheFirstStartSetsTheStampAndEveryStartIsCounted) {
    Harness h;
    const std::string first = h.Clock().NowUtc().ToString();
    EXPECT_EQ(Prefs(h).GetString("removeBuyCapTick"), first);
    // The stored number begins at 2 and grows by one per start; the field stands one below it
    // after the third.
    EXPECT_EQ(Prefs(h).GetInt("IsCapTimeSetted"), 2);
    h.Clock().Advance(3600);
    h.Restart();
    h.Clock().Advance(3600);
    h.Restart();
    EXPECT_EQ(Prefs(h).GetString("removeBuyCapTick"), first);
    EXPECT_EQ(Prefs(h).GetInt("IsCapTimeSetted"), 4);
    EXPECT_EQ(h.Find<ItemPriceChanges>().isCapTimeSetted, 3);
}

}  // namespace
}  // namespace cauldron::testing
