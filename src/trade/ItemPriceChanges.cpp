#include "trade/ItemPriceChanges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/FindItemByName.h"
#include "core/Item.h"
#include "platform/DateTimeSource.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"

namespace cauldron {

namespace {

constexpr const char* kTickKey = "removeBuyCapTick";
constexpr const char* kStartsKey = "IsCapTimeSetted";

std::string NumberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

}  // namespace

void ItemPriceChanges::Start() {
    PreferenceStore* prefs = GetPlatform().prefs;
    if (prefs == nullptr)
        return;
    isCapTimeSetted = prefs->GetInt(kStartsKey, 1);
    if (isCapTimeSetted < std::numeric_limits<std::int32_t>::max()) {
        prefs->SetInt(kStartsKey, isCapTimeSetted + 1);
    }
    if (isCapTimeSetted == 1)
        SetRemoveBuyCapTick(NowUtc());
    // The counts loaded from the save price their ingredients from the start, so the shop
    // never shows the authored price of an ingredient bought up before the restart.
    if (FindItemByName::Instance != nullptr) {
        for (const auto& entry : itemsBuyedTimes) {
            if (Item* item = FindItemByName::Instance->FindItem(entry.first))
                item->IsUpdated = false;
        }
    }
    UpdatePrices();
}

std::int64_t ItemPriceChanges::PendingSteps() const {
    const std::optional<DateTime> since = removeBuyCapTick();
    if (!since || MinutesToUpdateCap < 1)
        return 0;
    const double elapsed = NowUtc().MinutesSince(*since);
    if (elapsed < MinutesToUpdateCap)
        return 0;
    // However long the game lay unused, no count needs more steps than it has.
    const double periods = std::trunc(elapsed / MinutesToUpdateCap);
    return periods > static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int64_t>(periods);
}

std::int32_t ItemPriceChanges::NextPrice(const Item& item) const {
    return NextPrice(item, PendingSteps());
}

std::int32_t ItemPriceChanges::NextPrice(const Item& item, std::int64_t pendingSteps) const {
    const auto found = itemsBuyedTimes.find(item.Name);
    const std::int64_t count = found != itemsBuyedTimes.end() ? found->second : 0;
    // The purchase counts first and the decay follows, as OnItemBuyed does it.
    const std::int64_t after = count + 1 - pendingSteps;
    const std::int64_t cap =
        after > 0 ? std::min<std::int64_t>(after, std::numeric_limits<std::int32_t>::max()) : 0;
    return CapToPriceFunction(static_cast<std::int32_t>(cap), item.BasePrice);
}

std::int32_t ItemPriceChanges::PriceOfSecondUnit(const Item& item) const {
    const auto found = itemsBuyedTimes.find(item.Name);
    const std::int64_t count = found != itemsBuyedTimes.end() ? found->second : 0;
    // The first purchase decays the counts; the second finds nothing left to decay.
    const std::int64_t first = std::max<std::int64_t>(count + 1 - PendingSteps(), 0);
    const std::int64_t cap =
        std::min<std::int64_t>(first + 1, std::numeric_limits<std::int32_t>::max());
    return CapToPriceFunction(static_cast<std::int32_t>(cap), item.BasePrice);
}

DateTime ItemPriceChanges::NowUtc() const {
    const DateTimeSource* dates = GetPlatform().dates;
    return dates != nullptr ? dates->NowUtc() : DateTime{};
}

std::optional<DateTime> ItemPriceChanges::removeBuyCapTick() const {
    const PreferenceStore* prefs = GetPlatform().prefs;
    if (prefs == nullptr)
        return std::nullopt;
    return DateTime::Parse(prefs->GetString(kTickKey, ""));
}

void ItemPriceChanges::SetRemoveBuyCapTick(const DateTime& utc) {
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->SetString(kTickKey, utc.ToString());
}

void ItemPriceChanges::ItemBuyed(const std::string& name) {
    auto [it, added] = itemsBuyedTimes.try_emplace(name, 1);
    if (!added && it->second < std::numeric_limits<std::int32_t>::max())
        it->second += 1;
}

void ItemPriceChanges::UpdateCap() {
    DebugLog& log = GetPlatform().log;
    const DateTime now = NowUtc();
    const std::optional<DateTime> since = removeBuyCapTick();
    if (!since) {
        // A stamp this game did not write (an edited or damaged settings file): the shop must
        // still open, so the clock starts over from now and no count decays this time.
        const PreferenceStore* prefs = GetPlatform().prefs;
        log.Log("Unreadable price timer \"" +
                (prefs != nullptr ? prefs->GetString(kTickKey, "") : "") +
                "\", starting it again from now");
        SetRemoveBuyCapTick(now);
        return;
    }
    const double elapsed = now.MinutesSince(*since);
    log.Log(since->ToString());
    log.Log(NumberText(elapsed));
    if (MinutesToUpdateCap < 1 || elapsed < MinutesToUpdateCap)
        return;

    const std::int64_t steps = PendingSteps();
    for (auto it = itemsBuyedTimes.begin(); it != itemsBuyedTimes.end();) {
        const std::int64_t left = static_cast<std::int64_t>(it->second) - steps;
        it->second = static_cast<std::int32_t>(left > 0 ? left : 0);
        Item* item = FindItemByName::Instance != nullptr
                         ? FindItemByName::Instance->FindItem(it->first)
                         : nullptr;
        if (item != nullptr)
            item->IsUpdated = false;
        log.Log(std::to_string(left));
        if (left <= 0) {
            // Back to the base price (a count of 0), and the others already marked this pass
            // take their new counts.
            UpdatePrices();
            it = itemsBuyedTimes.erase(it);
        } else {
            ++it;
        }
    }
    saveLoadManager.SaveGame();
    SetRemoveBuyCapTick(now);
    log.Log(now.ToString());
}

void ItemPriceChanges::UpdatePrices() {
    if (FindItemByName::Instance == nullptr)
        return;
    for (const auto& [name, count] : itemsBuyedTimes) {
        Item* item = FindItemByName::Instance->FindItem(name);
        // A counted name the catalogue no longer has (an old save) has no price to set; its
        // count still wears off and goes.
        if (item == nullptr || item->IsUpdated)
            continue;
        item->Price = CapToPriceFunction(count, item->BasePrice);
        item->IsUpdated = true;
    }
}

void ItemPriceChanges::UpdatePricesOnShopOpen_Buy() {
    UpdateCap();
    UpdatePrices();
}

std::int32_t ItemPriceChanges::CapToPriceFunction(std::int32_t cap, std::int32_t price) const {
    if (cap < 2 || Modifier == 0)
        return price;
    const float x = static_cast<float>(cap) * 0.5f;
    float t = x * x;
    t = t * static_cast<float>(price);
    t = t / static_cast<float>(Modifier);
    const float r = x * t;
    // A count read from a save file can be anything; the price stops at the largest coin sum.
    const double total = static_cast<double>(price) + std::trunc(static_cast<double>(r));
    if (total >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (total <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(total);
}

}  // namespace cauldron
