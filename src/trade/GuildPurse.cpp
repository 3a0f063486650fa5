/*
 * Tops the wallet up once the workshop can no longer reach a brew, and puts up a note about it.
 * Update drives this: it stops while the note is open or Stranded is false, takes a snapshot
 * through Reach, sets a target from CheapestBrew and the cost of the missing things, and pays the
 * gap between target and wallet. Reach and CheapestBrew only read the linked inventory, potions,
 * recipes and shop; coins are paid out in Update alone.
 */
#include "trade/GuildPurse.h"

#include <algorithm>
#include <limits>

#include "core/AudioManager.h"
#include "core/FinalResultFormula.h"
#include "core/GameCurrency.h"
#include "core/Inventory.h"
#include "core/Item.h"
#include "core/Potion.h"
#include "core/PotioneInventory.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_PotionInventory.h"
#include "trade/UI_SellShop.h"
#include "trade/UI_Shop.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

std::int32_t Price(const UI_Shop* shop, const Item& item) {
    return shop != nullptr ? shop->ShownPrice(item) : item.Price;
}

// Two units of one item can differ in price, since a purchase raises the count behind it. Without
// price changes to ask, the second unit costs the same as the first.
std::int32_t SecondPrice(const UI_Shop* shop, const Item& item) {
    return shop != nullptr && shop->itemPriceChanges != nullptr
               ? shop->itemPriceChanges->PriceOfSecondUnit(item)
               : Price(shop, item);
}

}  // namespace

std::string GuildPurse::Text(std::int32_t coins, bool bare) {
    if (!bare) {
        return "Too little is left for a brew.\nThe alchemists' guild sends you " +
               std::to_string(coins) + " coins to brew again.";
    }
    return "Your purse is empty and your shelves are bare.\nThe alchemists' guild sends you " +
           std::to_string(coins) + " coins to brew again.";
}

BrewReach GuildPurse::Reach() const {
    BrewReach reach;
    reach.brewUnderWay = brewUnderWay && brewUnderWay();
    reach.laid = laidOnPlates ? laidOnPlates() : 0;
    reach.plates = plateCount ? plateCount() : 2;
    reach.coins = wallet != nullptr ? wallet->Coins : 0;
    // Minus one stands for no price seen yet. It is also what cheapestOne and cheapestTwo hold
    // when the inventory lists nothing, and the std::max in Update then leaves its target alone.
    std::int64_t first = -1;
    std::int64_t second = -1;
    std::int64_t sameTwice = -1;
    if (inventory != nullptr) {
        for (const Item* item : inventory->itemList) {
            if (item == nullptr)
                continue;
            reach.ingredients += item->Quantity > 0 ? item->Quantity : 0;
            const std::int64_t price = Price(shop, *item);
            if (first < 0 || price < first) {
                second = first;
                first = price;
            } else if (second < 0 || price < second) {
                second = price;
            }
            const std::int64_t twice = price + SecondPrice(shop, *item);
            if (sameTwice < 0 || twice < sameTwice)
                sameTwice = twice;
        }
    }
    if (potions != nullptr) {
        // Two potions make a brew whatever else there is: a long shelf is not read to its end.
        for (const Potion& potion : potions->existingPotions) {
            if (!potion.isPotionInInventory)
                continue;
            reach.potions += 1;
            reach.potionsValue += UI_SellShop::SalePrice(potion.PotionPrice, potion.QualityLvl);
            if (reach.potions >= 2)
                break;
        }
    }
    reach.cheapestOne = first;
    reach.cheapestTwo = sameTwice;
    // The cheapest pair is either one item bought twice or two different items. With shown prices
    // 10 and 12, and second units at 14 and 17, buying twice costs 24 at best and the mixed pair
    // 22, so 22 is kept.
    if (second >= 0 && (sameTwice < 0 || first + second < sameTwice))
        reach.cheapestTwo = first + second;
    return reach;
}

bool GuildPurse::Stranded() const {
    // Update reads wallet->Coins after this call with no check of its own, so the null test here
    // must stay.
    if (wallet == nullptr || inventory == nullptr)
        return false;
    if (Tutorial::InTutorial)
        return false;
    return Reach().Stranded();
}

std::int32_t GuildPurse::CheapestBrew() const {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    if (recipes != nullptr) {
        for (const FinalResultFormula* recipe : recipes->potioneList) {
            if (recipe == nullptr || recipe->IsUnsuccesfulPotion)
                continue;
            const Item* slots[] = {recipe->FirstIngridient, recipe->SecondIngridient,
                                   recipe->ThirdIngridient, recipe->ForthIngridient};
            // The clamp keeps the loop inside the four slots and makes it read at least two: a
            // stored amount of 0 counts as 2, and one of 7 as 4.
            const int used = std::clamp(recipe->AmountOfIngridients, 2, 4);
            std::int64_t sum = 0;
            bool whole = true;
            for (int i = 0; i < used; ++i) {
                // A recipe with a gap among its used slots is dropped whole; a partial sum would
                // look cheaper than the brew is.
                if (slots[i] == nullptr) {
                    whole = false;
                    break;
                }
                sum += Price(shop, *slots[i]);
            }
            if (whole)
                best = std::min(best, sum);
        }
    }
    if (best == std::numeric_limits<std::int64_t>::max() && inventory != nullptr) {
        // No recipe to go by: two of the cheapest ingredients fill the smallest cauldron.
        std::int64_t first = best;
        std::int64_t second = best;
        for (const Item* item : inventory->itemList) {
            if (item == nullptr)
                continue;
            const std::int64_t price = Price(shop, *item);
            if (price < first) {
                second = first;
                first = price;
            } else if (price < second) {
                second = price;
            }
        }
        // With a single item listed, second still holds the maximum and adding to it would
        // overflow, so first stands alone. With none, first is the maximum too and the method
        // returns 0.
        best = second != std::numeric_limits<std::int64_t>::max() ? first + second : first;
    }
    if (best == std::numeric_limits<std::int64_t>::max())
        return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(best, 1'000'000));
}

void GuildPurse::Update() {
    if (IsShown() || !Stranded())
        return;
    const BrewReach reach = Reach();
    // Enough for the cheapest recipe, and never less than the missing things cost.
    std::int64_t target = CheapestBrew();
    // With 3 coins, one thing missing, a cheapest recipe of 20 and a cheapest item of 8, the
    // target stays 20 and the gift is 17.
    if (reach.Missing() == 1)
        target = std::max(target, reach.cheapestOne);
    else if (reach.Missing() >= 2)
        target = std::max(target, reach.cheapestTwo);
    const std::int64_t gift = target - wallet->Coins;
    if (gift <= 0 || gift > std::numeric_limits<std::int32_t>::max())
        return;
    const auto coins = static_cast<std::int32_t>(gift);
    const bool bare = reach.laid + reach.ingredients + reach.potions == 0;
    wallet->AddCoins(coins);
    GetPlatform().log.Log("Stranded with " + std::to_string(wallet->Coins - coins) + " coins and " +
                          std::to_string(reach.laid + reach.ingredients + reach.potions) +
                          " thing(s) to lay, too few for a brew; the guild sends " +
                          std::to_string(coins));
    PlayCue(audioManager, "GiveCoins");
    if (message != nullptr)
        message->text = Text(coins, bare);
    if (window != nullptr)
        window->SetActive(true);
}

void GuildPurse::Close() {
    PlayCue(audioManager, "ButtonClick");
    if (window != nullptr)
        window->SetActive(false);
}

// Without a window the note never counts as shown, so Stranded alone decides whether Update goes
// on to pay again.
bool GuildPurse::IsShown() const {
    return window != nullptr && window->ActiveInHierarchy();
}

}  // namespace cauldron
