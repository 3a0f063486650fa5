/*
 * Performs each action of a table in a new workshop whose save file has just been deleted, so a
 * file that exists afterwards was written because of that action. The file is then decoded and its
 * list sizes are compared with the live state, which catches a save made before the change took
 * effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PersistenceFixture.h"

namespace cauldron::testing {
namespace {

const std::string kSellRows = "Canvas/SellShop/Window/Panel/List/Content/";

// Every place of the trade loop that changes saved state writes the file, each time.
TEST(SaveCallers, EveryChangeOfTheTradeLoopWritesTheFile) {
    struct Case {
        const char* what;
        std::function<void(Workshop&)> act;
    };
    const Case cases[] = {
        {"a purchase", [](Workshop& w) { w.Buy({"Bat Wing"}); }},
        {"an ingredient to the cauldron", [](Workshop& w) { w.SendToCauldron("Toad Eye"); }},
        {"a potion taken", [](Workshop& w) { w.TakePotion("Swamp Tonic", 3, 50); }},
        {"a potion to the cauldron",
         [](Workshop& w) {
             w.h.Tap(kPotionRows + "Swamp Tonic/Button");
             w.h.Tap(kPotionRows + "Swamp Tonic/Menu/ToCauldron");
         }},
        {"a sale",
         [](Workshop& w) {
             w.h.Tap("Canvas/Menu/Sell");
             w.h.Tap(kSellRows + "Swamp Tonic/Button");
             w.h.Tap(kSellRows + "Swamp Tonic/SellMenu/Sell");
         }},
        {"purchase counts decaying",
         [](Workshop& w) {
             // The factor 60 turns minutes into seconds, and its LL suffix makes the
             // multiplication 64 bits wide.
             w.h.Clock().Advance(60LL * w.Prices().MinutesToUpdateCap);
             w.Prices().UpdateCap();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workshop w;
        // Gives the cases an ingredient to send, a potion to move or sell and purchase counts to
        // decay. This must come before the file is removed, or its own saves would satisfy the
        // check.
        w.Buy({"Toad Eye", "Toad Eye"});
        w.TakePotion("Swamp Tonic", 2, 48);
        std::filesystem::remove(w.SaveFile());
        c.act(w);
        // Where the case calls a component itself, the frame's end would commit.
        w.h.Session().CommitChanges();
        ASSERT_TRUE(std::filesystem::exists(w.SaveFile()));
        const nrbf::Save save = Decoded(w.SaveFile());
        std::size_t owned = 0;
        // Only potions flagged as in the inventory count towards the size expected of the saved
        // list.
        for (const Potion& p : w.Potions().existingPotions)
            owned += p.isPotionInInventory ? 1 : 0;
        EXPECT_EQ(save.PotioneData->size(), owned);
        EXPECT_EQ(save.ItemsCapData->size(), w.Prices().itemsBuyedTimes.size());
    }
}

}  // namespace
}  // namespace cauldron::testing
