#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "trade/SaveRequest.h"

namespace cauldron {

struct Item;

// Purchase counts and the prices they make: every purchase of an ingredient raises its shop
// price, and the raise wears off by one purchase for every whole period of real time, counted
// across runs of the game through a time stamp in the preference store.
class ItemPriceChanges : public ComponentOf<ItemPriceChanges> {
  public:
    SaveRequest saveLoadManager;
    // Ingredient name to purchase count; only counts above zero are kept. The save file holds
    // it, and the load fills it.
    std::map<std::string, std::int32_t> itemsBuyedTimes;
    // Minutes of one decay period; authored, positive.
    std::int32_t MinutesToUpdateCap = 60;
    // Divisor of the price function; positive.
    std::int32_t Modifier = 50;
    // The start counter as read at this start.
    std::int32_t isCapTimeSetted = 0;

    void Start() override;

    // The moment the current decay period runs from, as stored; nothing when the stored text
    // is missing or cannot be read.
    std::optional<DateTime> removeBuyCapTick() const;
    void SetRemoveBuyCapTick(const DateTime& utc);

    // Counts one purchase of the ingredient of that name.
    void ItemBuyed(const std::string& name);
    // Applies the decay of every whole period since the time stamp and starts the next period.
    void UpdateCap();
    // Recomputes the price of every counted ingredient marked stale.
    void UpdatePrices();
    void UpdatePricesOnShopOpen_Buy();

    // The base price raised by (cap / 2)^3 * price / Modifier, in single precision and
    // truncated; counts below 2 leave it as it is.
    std::int32_t CapToPriceFunction(std::int32_t cap, std::int32_t price) const;

    // What buying one unit of the ingredient would charge right now: its count plus this
    // purchase, less the periods that will have worn off by the time the purchase decays the
    // counts. The shop shows this, so the price on screen is the price paid.
    std::int32_t NextPrice(const Item& item) const;
    // The same with the periods passed already known (PendingSteps), for a list of them.
    std::int32_t NextPrice(const Item& item, std::int64_t pendingSteps) const;
    // What a second unit bought right after that one would charge.
    std::int32_t PriceOfSecondUnit(const Item& item) const;
    // Whole decay periods passed since the time stamp; 0 before a full period or without a
    // readable stamp.
    std::int64_t PendingSteps() const;

  private:
    DateTime NowUtc() const;
};

}  // namespace cauldron
