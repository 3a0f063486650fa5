#pragma once

#include <cstdint>

namespace cauldron {

// Whether the workshop can still get to a brew, the one rule the guild's rescue purse goes by.
// A brew takes two things on the plates (both plates of the smallest cauldron; two and the boil
// button on a larger one); what the player can lay is what lies on the plates already, the
// ingredients in the satchel and the potions on the shelf (a potion is laid as an ingredient
// is, or sold), and the coins buy the rest at the shop's cheapest prices.
struct BrewReach {
    // Something boils, or a finished potion waits to be taken: play goes on by itself.
    bool brewUnderWay = false;
    // Things on the plates, ingredient units in the satchel, potions on the shelf.
    std::int64_t laid = 0;
    std::int64_t ingredients = 0;
    std::int64_t potions = 0;
    // What the shelf's potions fetch in the sell shop; only read while there are fewer than two
    // (two potions make a brew by themselves).
    std::int64_t potionsValue = 0;
    // The cauldron's plates.
    int plates = 2;
    std::int64_t coins = 0;
    // What the cheapest single unit costs in the shop now, and the cheapest two units bought one
    // after the other (two kinds, or one kind twice with its price raised by the first); below
    // zero when the shop has nothing (or not two units) to sell.
    std::int64_t cheapestOne = -1;
    std::int64_t cheapestTwo = -1;

    // Things a brew takes at the least on this cauldron.
    int SmallestBrew() const { return plates >= 2 ? 2 : plates; }
    // Things still to be bought before a brew can start: 0 when enough are at hand.
    std::int64_t Missing() const;
    // No brew can be reached any more: the purse is due.
    bool Stranded() const;
};

}  // namespace cauldron
