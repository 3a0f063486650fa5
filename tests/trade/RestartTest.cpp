/*
 * Plays a short session through the shop, cauldron and sell window, restarts the harness, and
 * checks what the next run shows. Ingredients, potions and purchase counts each get a test, which
 * also uses the restored state afterwards, since an entry can look right and still not work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeHarness.h"
#include "core/FindItemByName.h"
#include "core/Item.h"
#include "platform/Image.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron::testing {
namespace {

// What the panels and the shop are rebuilt from after the game is closed and started again.
TEST(TradeAfterRestart, OwnedIngredientsComeBackInTheirOrderWithTheirCounts) {
    Harness h;
    BuyInShop(h, {"Troll Moss", "Toad Eye", "Toad Eye", "Bat Wing"});
    SendToCauldron(h, "Troll Moss");
    h.Restart();
    // Looked up after the restart, so the checks read the new run's panel and not a reference from
    // the old one.
    auto& panel = h.Find<UI_Inventory>();
    std::vector<std::string> owned;
    for (Item* item : panel.existingInventoryItems)
        owned.push_back(item->Name);
    // Order follows the first purchase of each; the second Toad Eye only raised its count, and
    // Troll Moss left with its last unit.
    EXPECT_EQ(owned, (std::vector<std::string>{"Toad Eye", "Bat Wing"}));
    EXPECT_EQ(TextAt(h, kIngredients + "Toad Eye/Count"), "2");
    EXPECT_EQ(h.Find(kIngredients + "Troll Moss"), nullptr);
    // The restored entries work like bought ones, and buying adds to them.
    BuyInShop(h, {"Toad Eye"});
    EXPECT_EQ(TextAt(h, kIngredients + "Toad Eye/Count"), "3");
    SendToCauldron(h, "Bat Wing");
    EXPECT_EQ(h.Find(kIngredients + "Bat Wing"), nullptr);
}

TEST(TradeAfterRestart, OnlyOwnedPotionsComeBackEachWithAFreshEntry) {
    Harness h;
    TakePotion(h, "Health Potion", 4, 30);
    TakePotion(h, "Swamp Tonic", 1, 48);
    TakePotion(h, "Sleeping Draught", 2, 20);
    h.Tap(kSellButton);
    h.Tap(kSellRows + "Swamp Tonic/Button");
    h.Tap(kSellRows + "Swamp Tonic/SellMenu/Sell");
    h.Restart();
    auto& panel = h.Find<UI_PotionInventory>();
    // The sold potion leaves no gap, so Sleeping Draught, taken third, is now at index 1.
    ASSERT_EQ(panel.existingPotions.size(), 2u);
    EXPECT_EQ(panel.existingPotions[0].Name, "Health Potion");
    EXPECT_EQ(panel.existingPotions[1].Name, "Sleeping Draught");
    EXPECT_EQ(panel.UIInventoryItems[0]->Child(1)->GetComponent<Image>()->picture.key,
              "ui/quality_4.svg");
    h.Tap(kSellButton);
    // Quality 2 pays the value unchanged, so 20 shows that both value and quality came back.
    EXPECT_EQ(TextAt(h, kSellRows + "Sleeping Draught/Price"), "20$");
}

TEST(TradeAfterRestart, LoadedPurchaseCountsPriceTheShopFromTheStart) {
    Harness h;
    BuyInShop(h, {"Toad Eye", "Toad Eye", "Toad Eye", "Toad Eye"});
    h.Restart();
    EXPECT_EQ(h.Find<ItemPriceChanges>().itemsBuyedTimes.at("Toad Eye"), 4);
    // Checked before the shop opens: a count of 4 gives 20 + 8 * 20 / 50 = 23.2, so 23.
    EXPECT_EQ(FindItemByName::Instance->FindItem("Toad Eye")->Price, 23);
    h.Tap(kShopButton);
    // The fifth purchase prices from a count of 5: 20 + 6, shown before it is made.
    EXPECT_EQ(TextAt(h, kShopRows + "Toad Eye/Price"), "26$");
    const int before = Wallet(h).Coins;
    BuyInShop(h, {"Toad Eye"});
    EXPECT_EQ(Wallet(h).Coins, before - 26);
    // BuyInShop leaves an open shop open, so the row can be read at once; it now quotes a count of
    // 6, 20 + 10.8, so 30.
    EXPECT_EQ(TextAt(h, kShopRows + "Toad Eye/Price"), "30$");
}

}  // namespace
}  // namespace cauldron::testing
