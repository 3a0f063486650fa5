#include <gtest/gtest.h>

#include <string>

#include "TradeHarness.h"
#include "platform/Node.h"
#include "platform/Rect.h"
#include "platform/ScrollView.h"

namespace cauldron::testing {
namespace {

// A desktop mouse wheel turns the workshop's sideways lists as a finger's drag does: turned
// towards the player it moves on to later entries, and it stops at either end.
TEST(Wheel, TurnsTheSidewaysIngredientList) {
    Harness h;
    Wallet(h).Coins = 5000;
    BuyInShop(h, {"Toad Eye", "Troll Moss", "Bat Wing", "Moonpetal", "Honeycomb", "Glowcap",
                  "Ember Salt", "Mandrake Root"});
    h.Frames(2);
    // The last purchase was brought into view; the wheel starts from the list's start.
    h.Get<ScrollView>("Canvas/Ingredients/List").SetNormalizedPosition({0.0f, 0.0f});
    const Rect view = h.Find("Canvas/Ingredients/List")->CanvasRect();
    const Node& content = *h.Find("Canvas/Ingredients/List/Content");
    ASSERT_GT(content.CanvasRect().w, view.w) << "the list must be longer than its view";
    const auto wheel = [&](float steps) {
        InputEvent e;
        e.kind = InputEvent::Kind::Wheel;
        e.position = view.Center();
        e.wheel = {0.0f, steps};
        h.Inject(e);
        h.Frames(1);
        return content.CanvasRect().x;
    };
    const float start = content.CanvasRect().x;
    EXPECT_LT(wheel(-1.0f), start);
    EXPECT_FLOAT_EQ(wheel(-100.0f) + content.CanvasRect().w, view.x + view.w);
    EXPECT_FLOAT_EQ(wheel(100.0f), start);
}

}  // namespace
}  // namespace cauldron::testing
