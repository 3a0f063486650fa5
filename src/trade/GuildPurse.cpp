/*
 * Checks on every update whether the player has run out of moves and, if so, tops the wallet up to
 * the price of a brew and shows a note. Stranded decides whether help is due, CheapestBrew how
 * much a brew costs, and Update pays only the difference. Both price items through the same
 * helper, so the test and the gift agree on what an ingredient costs. While the note is visible no
 * further purse is sent.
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
#include "trade/UI_PotionInventory.h"
#include "trade/UI_Shop.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// The item's own price stands in when no shop is attached.
std::int32_t Price(const UI_Shop* shop, const Item& item) {
    return shop != nullptr ? shop->ShownPrice(item) : item.Price;
}

}  // namespace

std::string GuildPurse::Text(std::int32_t coins) {
    return "Your purse is empty and your shelves are bare.\nThe alchemists' guild sends you " +
           std::to_string(coins) + " coins to brew again.";
}

bool GuildPurse::Stranded() const {
    if (wallet == nullptr || inventory == nullptr)
        return false;
    if (Tutorial::InTutorial)
        return false;
    if (brewUnderWay && brewUnderWay())
        return false;
    // Starts at the largest value so that any real price replaces it. If the list holds no items
    // it stays there, and the wallet is then asked about that amount.
    std::int32_t cheapest = std::numeric_limits<std::int32_t>::max();
    for (const Item* item : inventory->itemList) {
        if (item == nullptr)
            continue;
        if (item->Quantity > 0)
            return false;
        cheapest = std::min(cheapest, Price(shop, *item));
    }
    if (potions != nullptr) {
        for (const Potion& potion : potions->existingPotions) {
            if (potion.isPotionInInventory)
                return false;
        }
    }
    // One affordable ingredient is enough to count as not stranded, even if a whole brew costs
    // more. With a cheapest price of 10, a wallet of 12 gets no purse although a brew may need 20.
    return !wallet->HasEnoughCoins(cheapest);
}

std::int32_t GuildPurse::CheapestBrew() const {
    // Sums are kept in 64 bits because four 32-bit prices added together could overflow. The
    // maximum marks that no price has been found yet.
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    if (recipes != nullptr) {
        for (const FinalResultFormula* recipe : recipes->potioneList) {
            if (recipe == nullptr || recipe->IsUnsuccesfulPotion)
                continue;
            const Item* slots[] = {recipe->FirstIngridient, recipe->SecondIngridient,
                                   recipe->ThirdIngridient, recipe->ForthIngridient};
            // Keeps the count within the four slots and at no less than two: 1 becomes 2, and 7
            // becomes 4.
            const int used = std::clamp(recipe->AmountOfIngridients, 2, 4);
            std::int64_t sum = 0;
            bool whole = true;
            for (int i = 0; i < used; ++i) {
                // A recipe with an empty slot among those it uses is left out altogether; its
                // partial sum would look cheaper than a real brew.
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
            // Keeps the two lowest prices in one pass. For 30, 10, 20 the pair goes from (30,
            // none) to (10, 30) to (10, 20), giving 30. Equal prices fill both places, and a lone
            // ingredient counts once.
            if (price < first) {
                second = first;
                first = price;
            } else if (price < second) {
                second = price;
            }
        }
        best = second != std::numeric_limits<std::int64_t>::max() ? first + second : first;
    }
    // Nothing could be priced. Zero makes Update send no purse unless the balance is negative.
    if (best == std::numeric_limits<std::int64_t>::max())
        return 0;
    // The cap of one million also guarantees that the narrowing cast fits.
    return static_cast<std::int32_t>(std::min<std::int64_t>(best, 1'000'000));
}

void GuildPurse::Update() {
    if (IsShown() || !Stranded())
        return;
    // Only the shortfall is paid: with a brew at 50 and 8 coins in hand the gift is 42. A wallet
    // that already covers the brew gives zero or less and is left alone.
    const std::int64_t gift = static_cast<std::int64_t>(CheapestBrew()) - wallet->Coins;
    if (gift <= 0 || gift > std::numeric_limits<std::int32_t>::max())
        return;
    const auto coins = static_cast<std::int32_t>(gift);
    wallet->AddCoins(coins);
    // The coins have already been added, so the gift is subtracted again to log the balance from
    // before it.
    GetPlatform().log.Log("Stranded with " + std::to_string(wallet->Coins - coins) +
                          " coins and nothing to brew or sell; the guild sends " +
                          std::to_string(coins));
    PlayCue(audioManager, "GiveCoins");
    if (message != nullptr)
        message->text = Text(coins);
    if (window != nullptr)
        window->SetActive(true);
}

void GuildPurse::Close() {
    PlayCue(audioManager, "ButtonClick");
    if (window != nullptr)
        window->SetActive(false);
}

// A window under an inactive parent counts as not shown, and so does a missing one.
bool GuildPurse::IsShown() const {
    return window != nullptr && window->ActiveInHierarchy();
}

}  // namespace cauldron
