#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeHarness.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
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

// A collection far longer than the list: rows only in and near the view, the list as long as
// all of them, and each row still sells its own potion after a long scroll.
TEST_F(SellShop, ALongListHasRowsOnlyAroundTheViewAndEachSellsItsOwnPotion) {
    constexpr std::size_t kMany = 300;
    potions.saveLoadManager.SetHandler([] {});
    // Quality 2 pays the value, and every value differs: a row's price names its potion.
    for (std::size_t i = 0; i < kMany; ++i)
        TakePotion(h, i % 2 == 0 ? "Health Potion" : "Swamp Tonic", 2, 10 + static_cast<int>(i));
    // Two go to the cauldron first, so that row indices and potion positions differ. The potion
    // panel followed the potions taken to its end; back at its start, the first ones are there.
    h.Frames(2);
    h.Get<ScrollView>("Canvas/Potions/List").SetNormalizedPosition({0.0f, 0.0f});
    h.Frames(1);
    for (int k = 0; k < 2; ++k) {
        h.Tap(potions.UIInventoryItems[static_cast<std::size_t>(k * 5)]->Path() + "/Button");
        h.Tap(potions.UIInventoryItems[static_cast<std::size_t>(k * 5)]->Path() +
              "/Menu/ToCauldron");
    }
    const int coins = Wallet(h).Coins;
    h.Tap(kSellButton);
    const std::size_t listed = kMany - 2;
    ASSERT_EQ(shop.UIshopPotionList.size(), listed);
    auto rows = [&] {
        std::size_t n = 0;
        for (Node* row : shop.UIshopPotionList)
            n += row != nullptr ? 1 : 0;
        return n;
    };
    auto& list = h.Get<ScrollView>("Canvas/SellShop/Window/Panel/List");
    const Rect view = list.GetNode().CanvasRect();
    ASSERT_NE(shop.UIshopPotionList[1], nullptr);
    const float pitch =
        shop.UIshopPotionList[1]->CanvasRect().y - shop.UIshopPotionList[0]->CanvasRect().y;
    ASSERT_GT(pitch, 0.0f);
    const std::size_t inView = static_cast<std::size_t>(view.h / pitch) + 2;
    EXPECT_LE(rows(), inView + 2 * ListWindow::kDefaultSpare);
    EXPECT_EQ(shop.UIshopPotionList[listed - 1], nullptr);
    const Rect content = list.content->CanvasRect();
    const float margin = shop.UIshopPotionList[0]->CanvasRect().y - content.y;
    EXPECT_NEAR(content.h,
                2.0f * margin + static_cast<float>(listed - 1) * pitch +
                    shop.UIshopPotionList[0]->CanvasRect().h,
                0.5f);

    // Far down: the first row wholly in view, its neighbours a pitch apart; the bar beside the
    // list has its handle four fifths down.
    list.SetNormalizedPosition({0.0f, 0.8f});
    h.Frames(1);
    EXPECT_EQ(shop.UIshopPotionList[0], nullptr);
    const std::string bar = "Canvas/SellShop/Window/Panel/Scroll";
    EXPECT_NEAR(h.Get<Slider>(bar).Value(), 0.2f, 1e-4f);
    const Rect barRect = h.Get<Slider>(bar).GetNode().CanvasRect();
    const Rect handle = h.Get<Slider>(bar).GetNode().Child(1)->CanvasRect();
    ASSERT_TRUE(h.Shown(bar + "/Handle"));
    EXPECT_NEAR(handle.y - barRect.y, 0.8f * (barRect.h - handle.h), 0.5f);
    EXPECT_LE(rows(), inView + 2 * ListWindow::kDefaultSpare);
    std::size_t r = 0;
    while (r < listed && (shop.UIshopPotionList[r] == nullptr ||
                          shop.UIshopPotionList[r]->CanvasRect().y < view.y))
        ++r;
    ASSERT_GT(r, 200u);
    ASSERT_LT(r + 1, listed);
    ASSERT_NE(shop.UIshopPotionList[r + 1], nullptr);
    EXPECT_FLOAT_EQ(
        shop.UIshopPotionList[r + 1]->CanvasRect().y - shop.UIshopPotionList[r]->CanvasRect().y,
        pitch);
    const std::size_t p = r + 2;
    EXPECT_EQ(shop.PotionOfRow(static_cast<int>(r)), static_cast<int>(p));
    EXPECT_EQ(TextAt(h, Row(r) + "/Price"), std::to_string(10 + p) + "$");
    h.Tap(Row(r) + "/Button");
    h.Tap(Row(r) + "/SellMenu/Sell");
    EXPECT_EQ(Wallet(h).Coins, coins + 10 + static_cast<int>(p));
    std::size_t owned = 0;
    for (const Potion& potion : potions.existingPotions)
        owned += potion.isPotionInInventory ? 1 : 0;
    EXPECT_EQ(owned, listed - 1);
    EXPECT_FALSE(potions.existingPotions[p].isPotionInInventory);

    // Scrolled away and back, the sold row is made again with its mark; the end of the list
    // rests against the end of the view.
    list.SetNormalizedPosition({0.0f, 0.0f});
    h.Frames(1);
    EXPECT_EQ(shop.UIshopPotionList[r], nullptr);
    EXPECT_EQ(shop.SellMenu, nullptr);
    list.SetNormalizedPosition({0.0f, 0.8f});
    h.Frames(1);
    ASSERT_NE(shop.UIshopPotionList[r], nullptr);
    EXPECT_TRUE(h.Shown(Row(r) + "/Sold"));
    EXPECT_FALSE(h.Shown(Row(r) + "/Button"));
    EXPECT_TRUE(h.Shown(Row(r + 1) + "/Button"));
    list.SetNormalizedPosition({0.0f, 1.0f});
    h.Frames(1);
    Node* last = shop.UIshopPotionList[listed - 1];
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->CanvasRect().y + last->CanvasRect().h + margin, view.y + view.h, 0.5f);
    EXPECT_EQ(TextAt(h, last->Path() + "/Price"), std::to_string(10 + kMany - 1) + "$");

    h.Tap(kSellClose);
    h.Frames(1);
    EXPECT_TRUE(shop.UIshopPotionList.empty());
    EXPECT_EQ(list.content->ChildCount(), 1u);
    h.Tap(kSellButton);
    EXPECT_EQ(shop.UIshopPotionList.size(), listed - 1);
}

// Scrolled to its end, the list got shorter by the potions sold there: it opens again resting on
// its new end, rows in view, rather than on an empty stretch past it.
TEST_F(SellShop, AListShorterAtItsNextOpeningRestsOnItsEnd) {
    potions.saveLoadManager.SetHandler([] {});
    constexpr std::size_t kMany = 40;
    for (std::size_t i = 0; i < kMany; ++i)
        TakePotion(h, "Health Potion", 2, 10 + static_cast<int>(i));
    h.Tap(kSellButton);
    auto& list = h.Get<ScrollView>("Canvas/SellShop/Window/Panel/List");
    list.SetNormalizedPosition({0.0f, 1.0f});
    h.Frames(1);
    for (std::size_t r = kMany - 4; r < kMany; ++r) {
        h.Tap(Row(r) + "/Button");
        h.Tap(Row(r) + "/SellMenu/Sell");
    }
    h.Tap(kSellClose);
    h.Frames(1);
    h.Tap(kSellButton);
    ASSERT_EQ(shop.UIshopPotionList.size(), kMany - 4);
    const Rect view = list.GetNode().CanvasRect();
    Node* last = shop.UIshopPotionList[kMany - 5];
    ASSERT_NE(last, nullptr);
    const float margin = list.content->CanvasRect().y + list.content->CanvasRect().h -
                         (last->CanvasRect().y + last->CanvasRect().h);
    EXPECT_NEAR(last->CanvasRect().y + last->CanvasRect().h + margin, view.y + view.h, 0.5f);
    EXPECT_NEAR(list.NormalizedPosition().y, 1.0f, 1e-4f);
    EXPECT_EQ(TextAt(h, last->Path() + "/Price"), std::to_string(10 + kMany - 5) + "$");
}

TEST_F(SellShop, WithNothingToSellItOpensEmptyAndSaysSo) {
    h.Tap(kSellButton);
    EXPECT_TRUE(h.Shown(kSellWindow));
    EXPECT_TRUE(shop.UIshopPotionList.empty());
    EXPECT_TRUE(h.Shown("Canvas/SellShop/Window/Panel/Hint"));
    // Nothing to scroll: no bar to drag.
    h.Frames(1);
    EXPECT_FALSE(h.Shown("Canvas/SellShop/Window/Panel/Scroll/Handle"));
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
