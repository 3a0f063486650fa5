#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TradeHarness.h"
#include "core/FindItemByName.h"
#include "core/Item.h"
#include "platform/Node.h"
#include "trade/ItemBuyed.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

class Shop : public ::testing::Test {
  protected:
    Harness h;
    Item& Ingredient(const std::string& name) { return *FindItemByName::Instance->FindItem(name); }
    Label& RowPrice(const std::string& name) { return h.Get<Label>(kShopRows + name + "/Price"); }
    std::vector<std::string> RowOrder() {
        std::vector<std::string> names;
        h.Frames(1);  // the row template goes at the end of the first frame
        Node* content = h.Find(kShopRows.substr(0, kShopRows.size() - 1));
        for (std::size_t i = 0; i < content->ChildCount(); ++i)
            names.push_back(content->Child(i)->Name());
        return names;
    }
};

TEST_F(Shop, ListsTheWholeCatalogueCheapestFirstAndKeepsThatOrder) {
    const std::vector<std::string> order = RowOrder();
    EXPECT_EQ(order.size(), h.Session().Content().Catalogue().size());
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LE(Ingredient(order[i - 1]).BasePrice, Ingredient(order[i]).BasePrice) << order[i];
    }
    EXPECT_EQ(TextAt(h, kShopRows + "Toad Eye/Name"), "Toad Eye");
    BuyInShop(h, {"Toad Eye", "Toad Eye", "Toad Eye", "Toad Eye", "Toad Eye"});
    EXPECT_EQ(RowOrder(), order);
}

TEST_F(Shop, OpeningAndClosingSwapsTheShopForItsButton) {
    h.Tap(kShopButton);
    EXPECT_TRUE(h.Shown(kShopWindow));
    EXPECT_FALSE(h.Shown(kShopButton));
    EXPECT_EQ(RowPrice("Toad Eye").text, "20$");
    EXPECT_EQ(RowPrice("Toad Eye").color, kGreen);
    EXPECT_EQ(h.Sounds().back(), "ButtonClick2");
    h.Tap(kShopClose);
    EXPECT_FALSE(h.Shown(kShopWindow));
    EXPECT_TRUE(h.Shown(kShopButton));

    // While the tutorial runs the shop stays shut.
    Tutorial::InTutorial = true;
    h.Tap(kShopButton);
    EXPECT_FALSE(h.Shown(kShopWindow));
    Tutorial::InTutorial = false;
}

TEST_F(Shop, ThePriceShownBeforeTheTapIsThePricePaid) {
    // Three purchases counted already: the fourth costs 23, and the shop says so beforehand.
    // (Two potions to brew with keep the guild's purse from a wallet this light.)
    TakePotion(h, "Swamp Tonic", 2, 48);
    TakePotion(h, "Swamp Tonic", 2, 48);
    h.Find<ItemPriceChanges>().itemsBuyedTimes["Toad Eye"] = 3;
    Wallet(h).Coins = 23;
    int saves = 0;
    h.Find<ItemBuyed>().SaveLoadManager.SetHandler([&] { ++saves; });
    h.Tap(kShopButton);
    EXPECT_EQ(RowPrice("Toad Eye").text, "23$");
    EXPECT_EQ(RowPrice("Toad Eye").color, kRed);
    h.Tap(kShopRows + "Toad Eye/Button");
    EXPECT_EQ(TextAt(h, kDetail + "/Price"), "23$");
    EXPECT_EQ(TextAt(h, kDetail + "/Name"), "Toad Eye");
    h.ClearSounds();
    h.Tap(kBuy);
    EXPECT_EQ(h.Sounds().front(), "BuyItem");
    EXPECT_FALSE(h.Shown(kDetail));
    EXPECT_EQ(Wallet(h).Coins, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(h.Find<ItemPriceChanges>().itemsBuyedTimes.at("Toad Eye"), 4);
    EXPECT_EQ(RowPrice("Toad Eye").text, "26$");
    // Another ingredient's price is its own business.
    EXPECT_EQ(RowPrice("Bat Wing").text, "22$");
    EXPECT_EQ(RowPrice("Bat Wing").color.r, 0.0f);  // green, and faded now that 0 coins remain
    EXPECT_EQ(RowPrice("Bat Wing").color.g, 1.0f);
    EXPECT_EQ(Ingredient("Toad Eye").Quantity, 1);
    EXPECT_EQ(TextAt(h, kIngredients + "Toad Eye/Count"), "1");

    // Twenty coins no longer reach the next one: no view, no purchase, no debt.
    Wallet(h).Coins = 20;
    h.Tap(kShopRows + "Toad Eye/Button");
    EXPECT_FALSE(h.Shown(kDetail));
    EXPECT_EQ(Wallet(h).Coins, 20);
}

TEST_F(Shop, PurchasesFillOneEntryPerIngredient) {
    BuyInShop(h, {"Toad Eye", "Bat Wing", "Toad Eye"});
    auto& panel = h.Find<UI_Inventory>();
    ASSERT_EQ(panel.existingInventoryItems.size(), 2u);
    EXPECT_EQ(panel.existingInventoryItems[0]->Name, "Toad Eye");
    EXPECT_EQ(TextAt(h, kIngredients + "Toad Eye/Count"), "2");
    EXPECT_EQ(TextAt(h, kIngredients + "Bat Wing/Count"), "1");
    EXPECT_EQ(Wallet(h).Coins, 500 - 20 - 22 - 20);
}

TEST_F(Shop, ARowTheCoinsCannotPayForClosesTheViewOfAnother) {
    h.Tap(kShopButton);
    h.Tap(kShopRows + "Toad Eye/Button");
    ASSERT_TRUE(h.Shown(kDetail));
    Wallet(h).Coins = 100;
    h.ClearSounds();
    h.ClearLog();
    h.Tap(kShopRows + "Phoenix Ash/Button");
    EXPECT_EQ(h.Log(), (std::vector<std::string>{"No Enough Coins!"}));
    // The view named Toad Eye while its button would have bought Phoenix Ash on credit.
    EXPECT_FALSE(h.Shown(kDetail));
    EXPECT_EQ(Wallet(h).Coins, 100);

    // Coins spent elsewhere while the view is open: the buy button checks again. (A potion to
    // sell keeps the guild's purse away.)
    TakePotion(h, "Swamp Tonic", 2, 48);
    h.Tap(kShopRows + "Toad Eye/Button");
    ASSERT_TRUE(h.Shown(kDetail));
    Wallet(h).Coins = 5;
    h.Tap(kBuy);
    EXPECT_EQ(Ingredient("Toad Eye").Quantity, 0);
    EXPECT_EQ(Wallet(h).Coins, 5);
}

TEST_F(Shop, ACountThatWearsOffTurnsThePriceGreenAgain) {
    BuyInShop(h, {"Toad Eye", "Toad Eye", "Toad Eye", "Toad Eye"});
    h.Tap(kShopButton);
    EXPECT_EQ(RowPrice("Toad Eye").color, kRed);
    h.Tap(kShopClose);
    const int minutes = h.Find<ItemPriceChanges>().MinutesToUpdateCap;
    h.Clock().Advance(4 * 60 * minutes);
    h.Tap(kShopButton);
    EXPECT_EQ(RowPrice("Toad Eye").text, "20$");
    EXPECT_EQ(RowPrice("Toad Eye").color, kGreen);
    EXPECT_TRUE(h.Find<ItemPriceChanges>().itemsBuyedTimes.empty());
}

}  // namespace
}  // namespace cauldron::testing
