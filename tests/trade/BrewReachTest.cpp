/*
 * Checks when BrewReach::Stranded() answers that no brew can be reached, on a struct filled by
 * hand, with no harness or scene. A table varies what the player holds against one shop's prices;
 * a second test leaves the prices unset, where coins buy nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "trade/BrewReach.h"

namespace cauldron::testing {
namespace {

// The shop as the workshop meets it early on: Toad Eye 20 the cheapest, Troll Moss 24 next, a
// second Toad Eye still 20.
BrewReach Shop() {
    BrewReach r;
    r.cheapestOne = 20;
    // The sum for two ingredients, which may be of one kind: 20 + 20 = 40, not 20 + 24.
    r.cheapestTwo = 40;
    return r;
}

TEST(BrewReach, StuckAndNotStuckStates) {
    struct Case {
        const char* what;
        int laid, ingredients, potions, potionsValue, coins, plates;
        bool underWay;
        bool stranded;
    };
    // Some rows sit just beside a limit. A potion worth 10 with 9 coins makes 19 when sold, short
    // of 40, and 9 does not buy an ingredient to lay with it; 20 coins do. On four plates, two
    // laid ingredients are already enough.
    const Case cases[] = {
        {"nothing at all and 20 coins", 0, 0, 0, 0, 20, 2, false, true},
        {"nothing at all and coins for two", 0, 0, 0, 0, 40, 2, false, false},
        {"one ingredient and 5 coins", 0, 1, 0, 0, 5, 2, false, true},
        {"one ingredient and 0 coins", 0, 1, 0, 0, 0, 2, false, true},
        {"one ingredient and coins for one more", 0, 1, 0, 0, 20, 2, false, false},
        {"one ingredient on a plate and 19 coins", 1, 0, 0, 0, 19, 2, false, true},
        {"one on a plate, one in the satchel, no coins", 1, 1, 0, 0, 0, 2, false, false},
        {"two ingredients and no coins", 0, 2, 0, 0, 0, 2, false, false},
        {"one potion and one ingredient, no coins", 0, 1, 1, 7, 0, 2, false, false},
        {"two potions, no coins", 0, 0, 2, 14, 0, 2, false, false},
        {"one potion worth too little to sell for two", 0, 0, 1, 10, 9, 2, false, true},
        {"one potion laid with a bought ingredient", 0, 0, 1, 10, 20, 2, false, false},
        {"one potion sold to buy two", 0, 0, 1, 48, 0, 2, false, false},
        {"a debt from an old save", 0, 0, 0, 0, -200, 2, false, true},
        {"one ingredient on a four-plate cauldron, no coins", 0, 1, 0, 0, 0, 4, false, true},
        {"two on a four-plate cauldron: the boil button", 2, 0, 0, 0, 0, 4, false, false},
        {"a boil under way with nothing else", 2, 0, 0, 0, 0, 2, true, false},
    };
    for (const Case& c : cases) {
        BrewReach r = Shop();
        r.laid = c.laid;
        r.ingredients = c.ingredients;
        r.potions = c.potions;
        r.potionsValue = c.potionsValue;
        r.coins = c.coins;
        r.plates = c.plates;
        r.brewUnderWay = c.underWay;
        EXPECT_EQ(r.Stranded(), c.stranded) << c.what;
    }
}

TEST(BrewReach, AShopWithNothingToSellStrandsWhoeverLacksAnIngredient) {
    // Not Shop(): with the prices at their defaults, even 1000 coins cannot add the second
    // ingredient.
    BrewReach r;
    r.coins = 1000;
    r.ingredients = 1;
    EXPECT_TRUE(r.Stranded());
    r.ingredients = 2;
    EXPECT_FALSE(r.Stranded());
}

}  // namespace
}  // namespace cauldron::testing
