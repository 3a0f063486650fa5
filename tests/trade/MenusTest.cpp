#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeHarness.h"
#include "core/MenuManager.h"

namespace cauldron::testing {
namespace {

// The trade menus take turns: each one's button closes whichever is open, quietly, the way
// its own close button would have left things.
TEST(TradeMenus, EachMenuClosesTheOneThatIsOpen) {
    Harness h;
    BuyInShop(h, {"Toad Eye", "Troll Moss"});
    SendToCauldron(h, "Toad Eye");
    SendToCauldron(h, "Troll Moss");
    h.Wait(21);
    h.Tap("Canvas/Brewing/Result");

    h.Tap(kShopButton);
    h.Tap(kSellButton);
    EXPECT_FALSE(h.Shown(kShopWindow));
    EXPECT_TRUE(h.Shown(kShopButton));
    ASSERT_TRUE(h.Shown(kSellWindow));
    ASSERT_TRUE(h.Shown(kSellRows + "Swamp Tonic"));

    h.ClearSounds();
    h.Tap("Canvas/TopBar/BoilParts/Add");
    EXPECT_TRUE(h.Shown(kPartsWindow));
    EXPECT_FALSE(h.Shown(kSellWindow));
    h.Frames(1);  // rows go at the end of the frame
    EXPECT_EQ(h.Find(kSellRows + "Swamp Tonic"), nullptr);
    EXPECT_EQ(h.Sounds(), std::vector<std::string>{"ButtonClick2"});

    h.Tap(kPartsPanel + "Close");
    EXPECT_EQ(h.Find<MenuManager>().OpenMenu(), "");
    h.Tap(kSellButton);
    EXPECT_TRUE(h.Shown(kSellRows + "Swamp Tonic")) << "listed once more, in fresh rows";
    EXPECT_EQ(h.Find<MenuManager>().OpenMenu(), "SellShop");
}

}  // namespace
}  // namespace cauldron::testing
