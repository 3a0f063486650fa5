#include <gtest/gtest.h>

#include <string>

#include "PersistenceFixture.h"
#include "core/GameCurrency.h"
#include "core/Inventory.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"

namespace cauldron::testing {
namespace {

// The tutorial's reset on a first start: every record back to a new game and a file that says
// so; the settings, the purchase counts and the rows already shown are left alone.
TEST(NewGame, ClearAllSavedDataPutsEveryRecordBackAndWritesIt) {
    Workshop w;
    w.Buy({"Toad Eye", "Troll Moss", "Bat Wing", "Bat Wing"});
    w.Brew("Toad Eye", "Troll Moss");
    w.TakePotion("Swamp Tonic", 3, 50);
    Item& bat = w.Ingredient("Bat Wing");
    bat.Price = 77;
    bat.PotionsWhereIngridient.push_back({&w.Recipe("Swamp Tonic"), true});
    w.Recipe("Swamp Tonic").IsRecipeInsantiated = true;
    const int coins = GameCurrency::Instance->Coins;
    const std::size_t shownRows = w.Ingredients().UIInventoryItems.size();

    w.Manager().ClearAllSavedData();
    w.h.Session().CommitChanges();

    for (const Item* item : w.h.Find<Inventory>().allItemsList) {
        SCOPED_TRACE(item->Name);
        EXPECT_EQ(item->Quantity, 0);
        EXPECT_EQ(item->Price, item->BasePrice);
        EXPECT_FALSE(item->isItemInInventory);
        EXPECT_TRUE(item->PotionsWhereIngridient.empty());
    }
    for (const FinalResultFormula* r : w.Content().Recipes()) {
        SCOPED_TRACE(r->Name);
        EXPECT_FALSE(r->IsDiscovered || r->IsRecipeInsantiated || r->FristItemDiscovered ||
                     r->SecondItemDiscovered || r->ThirdItemDiscovered || r->ForthItemDiscovered ||
                     r->IsOneIngridientDiscovered);
    }
    EXPECT_TRUE(w.Potions().existingPotions.empty());
    // The emptied ingredient stays listed with nothing in it; the save skips it.
    ASSERT_EQ(w.Ingredients().existingInventoryItems, std::vector<Item*>{&bat});
    EXPECT_EQ(w.Ingredients().UIInventoryItems.size(), shownRows);
    EXPECT_EQ(GameCurrency::Instance->Coins, coins);
    EXPECT_EQ(w.h.GetPlatform().prefs->GetInt("Coins", -1), coins);
    EXPECT_EQ(w.Prices().itemsBuyedTimes.size(), 3u);

    const nrbf::Save save = Decoded(w.SaveFile());
    EXPECT_TRUE(save.PotioneData->empty());
    EXPECT_TRUE(save.ItemsData->empty());
    EXPECT_EQ(save.ItemsCapData->size(), 3u);
    ASSERT_EQ(save.PotioneInventoryData->size(), w.Content().Recipes().size());
    for (const auto& r : *save.PotioneInventoryData) {
        EXPECT_FALSE(r.IsDiscovered || r.FristItemDiscovered || r.SecondItemDiscovered ||
                     r.ThirdItemDiscovered || r.ForthItemDiscovered || r.OneIngridientDiscovered);
    }
}

}  // namespace
}  // namespace cauldron::testing
