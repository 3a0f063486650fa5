/*
 * Keeps the two balances in memory, writes each change to the preference store and copies both to
 * the labels every frame. Awake reads the stored counts, so it must run before the first payment.
 * Added boil parts either become coins, when the cauldron cannot grow, or gather until
 * CheckBoilParts turns them into upgrade events.
 */
#include "core/GameCurrency.h"

#include <limits>
#include <string>

#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"

namespace cauldron {

GameCurrency* GameCurrency::Instance = nullptr;

namespace {

// Rewards and sales add up over a long game; a sum past the 32-bit range must stop at its edge
// rather than wrap a rich player into debt.
std::int32_t Saturated(std::int64_t value) {
    // Callers do the sum in 64 bits first, so it cannot overflow before it is clamped: 2147483000
    // + 1000 comes back as 2147483647.
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
}

}  // namespace

GameCurrency::~GameCurrency() {
    // Only the registered wallet clears the pointer; another one going away leaves it alone.
    if (Instance == this)
        Instance = nullptr;
}

void GameCurrency::Awake() {
    if (Instance == nullptr)
        Instance = this;
    Coins = StoredCount("Coins", 500);
    BoilParts = StoredCount("BoilParts", 0);
    // Shown from the very first picture, before any frame has run.
    Update();
}

std::int32_t GameCurrency::StoredCount(const std::string& key, std::int32_t defaultValue) {
    const PreferenceStore* prefs = GetPlatform().prefs;
    if (prefs == nullptr)
        return defaultValue;
    if (prefs->HoldsText(key)) {
        GetPlatform().log.Log("Settings: \"" + key + "\" holds the text \"" +
                              prefs->GetString(key) + "\", not a number; it counts as " +
                              std::to_string(defaultValue));
        return defaultValue;
    }
    const std::int32_t value = prefs->GetInt(key, defaultValue);
    // The stored number itself stays as it is until the next change writes over it.
    if (value < 0) {
        GetPlatform().log.Log("Settings: \"" + key + "\" is " + std::to_string(value) +
                              ", and a wallet holds no debt; it counts as 0");
        return 0;
    }
    return value;
}

void GameCurrency::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

void GameCurrency::Update() {
    if (UICoins != nullptr)
        UICoins->text = std::to_string(Coins);
    if (UIBoilParts != nullptr)
        UIBoilParts->text = std::to_string(BoilParts);
}

void GameCurrency::UseCoins(std::int32_t amount) {
    Coins = Saturated(static_cast<std::int64_t>(Coins) - amount);
    StoreCoins();
}

void GameCurrency::AddCoins(std::int32_t amount) {
    Coins = Saturated(static_cast<std::int64_t>(Coins) + amount);
    StoreCoins();
}

std::int32_t GameCurrency::AddBoilPart(std::int32_t amount) {
    // Zero and negative amounts skip this branch and go to the part count even at the largest
    // cauldron. Three parts here pay 3 * 2000 = 6000 coins.
    if (amount > 0 && !BoilPartsUsable()) {
        const std::int32_t coins = Saturated(static_cast<std::int64_t>(amount) *
                                             static_cast<std::int64_t>(kBoilPartWorth));
        GetPlatform().log.Log("The cauldron is at its largest: " + std::to_string(amount) +
                              " boil part(s) paid as " + std::to_string(coins) + " coins");
        AddCoins(coins);
        return coins;
    }
    BoilParts = Saturated(static_cast<std::int64_t>(BoilParts) + amount);
    StoreBoilParts();
    CheckBoilParts();
    return 0;
}

void GameCurrency::CheckBoilParts() {
    // Parts a cauldron at its largest cannot use are kept, never spent for nothing.
    while (BoilParts > kBoilPartsPerLevel - 1 && BoilPartsUsable()) {
        // Usability is asked again before each round, since a listener may have raised the
        // cauldron to its largest. With 12 parts the count goes 12, 7, 2 and the event is raised
        // twice; if the first upgrade was the last possible, 7 stay.
        BoilParts -= kBoilPartsPerLevel;
        // Stored before the raise, so an upgrade already sees the reduced count.
        StoreBoilParts();
        OnBoilPartsEnough.Raise(this);
    }
}

GameCurrency::Payout GameCurrency::Payable(std::int32_t coins, std::int32_t boilParts) const {
    // Computes without paying, by the same rule as AddBoilPart, so the two must change together:
    // 100 coins and 3 unusable parts show as 6100 coins and 0 parts.
    if (boilParts <= 0 || BoilPartsUsable())
        return {coins, boilParts};
    const std::int64_t worth = static_cast<std::int64_t>(boilParts) * kBoilPartWorth;
    return {Saturated(static_cast<std::int64_t>(coins) + worth), 0};
}

void GameCurrency::StoreCoins() {
    // Without a preference store the balance lives in memory only.
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->SetInt("Coins", Coins);
}

void GameCurrency::StoreBoilParts() {
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->SetInt("BoilParts", BoilParts);
}

}  // namespace cauldron
