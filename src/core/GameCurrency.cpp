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
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
}

}  // namespace

GameCurrency::~GameCurrency() {
    if (Instance == this)
        Instance = nullptr;
}

void GameCurrency::Awake() {
    if (Instance == nullptr)
        Instance = this;
    PreferenceStore* prefs = GetPlatform().prefs;
    Coins = prefs != nullptr ? prefs->GetInt("Coins", 500) : 500;
    BoilParts = prefs != nullptr ? prefs->GetInt("BoilParts", 0) : 0;
    // Shown from the very first picture, before any frame has run.
    Update();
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

void GameCurrency::AddBoilPart(std::int32_t amount) {
    BoilParts = Saturated(static_cast<std::int64_t>(BoilParts) + amount);
    StoreBoilParts();
    CheckBoilParts();
}

void GameCurrency::CheckBoilParts() {
    while (BoilParts > kBoilPartsPerLevel - 1) {
        BoilParts -= kBoilPartsPerLevel;
        // Stored before the raise, so an upgrade already sees the reduced count.
        StoreBoilParts();
        OnBoilPartsEnough.Raise(this);
    }
}

void GameCurrency::StoreCoins() {
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->SetInt("Coins", Coins);
}

void GameCurrency::StoreBoilParts() {
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->SetInt("BoilParts", BoilParts);
}

}  // namespace cauldron
