#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeHarness.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "trade/UI_PotionInventory.h"
#include "trade/UI_SellShop.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

TEST(SalePrice, FollowsTheQualityFactors) {
    struct Case {
        int value;
        int byQuality[4];
    };
    for (const Case c : {Case{10, {7, 10, 11, 12}}, Case{15, {10, 15, 16, 18}},
                         Case{100, {70, 100, 110, 120}}, Case{48, {33, 48, 52, 57}}}) {
        for (int q = 1; q <= 4; ++q) {
            EXPECT_EQ(UI_SellShop::SalePrice(c.value, q), c.byQuality[q - 1])
                << c.value << " at quality " << q;
        }
    }
    EXPECT_EQ(UI_SellShop::SalePrice(100, 0), 0);
    EXPECT_EQ(UI_SellShop::SalePrice(100, 5), 0);
}

class SellShop : public ::testing::Test {
  protected:
    Harness h;
    UI_SellShop& shop = h.Find<UI_SellShop>();
    UI_PotionInventory& potions = h.Find<UI_PotionInventory>();
    std::string Row(std::size_t r) { return shop.UIshopPotionList[r]->Path(); }
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (Node* row : shop.UIshopPotionList)
            names.push_back(TextAt(h, row->Path() + "/Name"));
        return names;
    }
};

TEST_F(SellShop, PaysThePriceItShowsOnceAndMarksTheRowSold) {
    TakePotion(h, "Health Potion", 1, 15);
    TakePotion(h, "Swamp Tonic", 4, 48);
    int saves = 0;
    shop.saveLoadManager.SetHandler([&] { ++saves; });
    h.Tap(kSellButton);
    ASSERT_TRUE(h.Shown(kSellWindow));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Health Potion", "Swamp Tonic"}));
    EXPECT_EQ(TextAt(h, Row(1) + "/Price"), "57$");
    EXPECT_EQ(h.Get<Image>(Row(1) + "/Badge").picture.key, "ui/quality_4.svg");
    EXPECT_EQ(h.Get<Image>(Row(0) + "/Badge").picture.key, "ui/quality_1.svg");

    // Keeping a potion only closes its row's menu.
    h.Tap(Row(0) + "/Button");
    h.ClearSounds();
    h.Tap(Row(0) + "/SellMenu/Keep");
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"ButtonClick"}));
    EXPECT_FALSE(h.Shown(Row(0) + "/SellMenu"));
    EXPECT_TRUE(potions.existingPotions[0].isPotionInInventory);

    h.Tap(Row(1) + "/Button");
    ASSERT_TRUE(h.Shown(Row(1) + "/SellMenu"));
    h.ClearSounds();
    h.Tap(Row(1) + "/SellMenu/Sell");
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"GiveCoins"}));
    EXPECT_EQ(Wallet(h).Coins, 557);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(h.Shown(Row(1) + "/SellMenu"));
    EXPECT_FALSE(h.Shown(Row(1) + "/Button"));
    EXPECT_TRUE(h.Shown(Row(1) + "/Sold"));
    EXPECT_FALSE(potions.existingPotions[1].isPotionInInventory);
    EXPECT_EQ(potions.UIInventoryItems[1], nullptr);
    EXPECT_TRUE(potions.UIInventoryItems[0]->ActiveSelf());

    // The row's sell button cannot pay twice, whoever presses it.
    shop.OnSellButtonPressed(1, 1);
    EXPECT_EQ(Wallet(h).Coins, 557);
    EXPECT_EQ(saves, 1);
}

TEST_F(SellShop, ReopeningListsOnlyWhatIsStillOwnedInFreshRows) {
    TakePotion(h, "Health Potion", 2, 15);
    TakePotion(h, "Swamp Tonic", 2, 48);
    TakePotion(h, "Sleeping Draught", 2, 20);
    // One goes back to the cauldron before the shop opens.
    h.Tap(potions.UIInventoryItems[0]->Path() + "/Button");
    h.Tap(potions.UIInventoryItems[0]->Path() + "/Menu/ToCauldron");
    h.Tap(kSellButton);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Swamp Tonic", "Sleeping Draught"}));
    // A second press while open adds nothing.
    shop.OpenSellShop();
    EXPECT_EQ(shop.UIshopPotionList.size(), 2u);
    Node* firstRow = shop.UIshopPotionList[0];
    h.Tap(Row(0) + "/Button");
    h.Tap(Row(0) + "/SellMenu/Sell");
    h.Tap(kSellClose);
    EXPECT_FALSE(h.Shown(kSellWindow));
    EXPECT_TRUE(shop.UIshopPotionList.empty());

    h.Tap(kSellButton);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Sleeping Draught"}));
    EXPECT_NE(shop.UIshopPotionList[0], firstRow);
    // The row is bound to the potion's place in the panel, not to its row.
    h.Tap(Row(0) + "/Button");
    h.Tap(Row(0) + "/SellMenu/Sell");
    EXPECT_FALSE(potions.existingPotions[2].isPotionInInventory);
    EXPECT_EQ(Wallet(h).Coins, 500 + 48 + 20);
}

TEST_F(SellShop, WithNothingToSellItOpensEmptyAndSaysSo) {
    h.Tap(kSellButton);
    EXPECT_TRUE(h.Shown(kSellWindow));
    EXPECT_TRUE(shop.UIshopPotionList.empty());
    EXPECT_TRUE(h.Shown("Canvas/SellShop/Window/Panel/Hint"));
    h.Tap(kSellClose);
    TakePotion(h, "Health Potion", 2, 15);
    h.Tap(kSellButton);
    EXPECT_FALSE(h.Shown("Canvas/SellShop/Window/Panel/Hint"));
}

TEST_F(SellShop, DuringTheTutorialItOpensOnlyWithItsPermissionAndMovesTheTourOn) {
    // The tour as it stands in its eleventh step, before the book has handed on the permission.
    auto& tour = h.Find<Tutorial>();
    Tutorial::InTutorial = true;
    tour.sentenceId = 11;
    h.ClearSounds();
    h.Tap(kSellButton);
    EXPECT_FALSE(h.Shown(kSellWindow));
    EXPECT_TRUE(h.Sounds().empty());
    Tutorial::MenuOpenPermission = Tutorial::MenuOpenPermissions::SellShop;
    h.Tap(kSellButton);
    EXPECT_TRUE(h.Shown(kSellWindow));
    EXPECT_EQ(tour.sentenceId, 12);
    h.Tap(kSellClose);
    EXPECT_EQ(tour.sentenceId, 13);
    EXPECT_EQ(Tutorial::MenuOpenPermission, Tutorial::MenuOpenPermissions::Quests);
}

}  // namespace
}  // namespace cauldron::testing
