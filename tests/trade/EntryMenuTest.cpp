/*
 * Checks that an open entry menu takes no tap meant for the boil button. A first session stores a
 * cauldron stage; a second on the same folder fills the shelves and sends two ingredients, after
 * which the button must show. Then each chosen entry's menu is opened in turn and a grid of points
 * over the button goes through the input router's hit test.
 */
#include <gtest/gtest.h>

#include <string>

#include "TradeHarness.h"
#include "platform/InputRouter.h"
#include "platform/Node.h"
#include "platform/Rect.h"

namespace cauldron::testing {
namespace {

// Climbs from the hit node to the root, so a hit on a child of the button counts; null, a tap that
// lands on nothing, gives false.
bool IsOrIsBelow(const Node* node, const Node& above) {
    for (; node != nullptr; node = node->Parent()) {
        if (node == &above)
            return true;
    }
    return false;
}

// An open entry menu lifts its list over the cauldron's side; the boil button beside the
// cauldron must still take a tap anywhere on it, also on its bottom edge.
TEST(EntryMenus, LeaveTheWholeBoilButtonTappable) {
    Harness::Options options;
    options.dataFolder = FreshTempFolder("entry-menus");
    {
        // The block ends this session before the next opens the folder, which stays because the
        // harness did not make it.
        Harness setup(options);
        setup.GetPlatform().prefs->SetString("BoilLvlStage", "Two");
    }
    Harness h(options);
    Wallet(h).Coins = 5000;
    BuyInShop(h, {"Toad Eye", "Troll Moss", "Bat Wing", "Moonpetal", "Honeycomb"});
    for (const char* recipe : {"Swamp Tonic", "Health Potion", "Sleeping Draught"})
        TakePotion(h, recipe, 2, 40);
    SendToCauldron(h, "Toad Eye");
    SendToCauldron(h, "Troll Moss");
    const std::string boil = "Canvas/Brewing/BoilButton";
    ASSERT_TRUE(h.Shown(boil));
    const Node& button = *h.Find(boil);
    const Rect b = button.CanvasRect();

    for (const std::string& entry : {std::string("Canvas/Potions/List/Content/Swamp Tonic"),
                                     std::string("Canvas/Potions/List/Content/Sleeping Draught"),
                                     kIngredients + "Bat Wing", kIngredients + "Honeycomb"}) {
        h.Tap(entry + "/Button");
        ASSERT_TRUE(h.Shown(entry + "/Menu")) << entry;
        h.Frames(1);
        // Starts 2 inside the edge and steps by 8: a height of 40 would give the offsets 2, 10,
        // 18, 26 and 34.
        for (float y = b.y + 2.0f; y < b.y + b.h; y += 8.0f) {
            for (float x = b.x + 2.0f; x < b.x + b.w; x += 8.0f) {
                const Node* hit = InputRouter::HitUi(h.GetScene(), {x, y});
                ASSERT_TRUE(IsOrIsBelow(hit, button))
                    << "with " << entry << "'s menu open, (" << x << ", " << y << ") goes to "
                    << (hit != nullptr ? hit->Path() : "nothing");
            }
        }
        h.Tap(entry + "/Menu/Close");
    }
}

}  // namespace
}  // namespace cauldron::testing
