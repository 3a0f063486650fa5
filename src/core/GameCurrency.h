#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace cauldron {

class Label;

// The player's wallet: coins and the boil parts gathered towards the next cauldron level. Both
// numbers live in the preference store, written at every change, and both labels show them.
class GameCurrency : public ComponentOf<GameCurrency> {
  public:
    // Boil parts that make one cauldron upgrade.
    static constexpr std::int32_t kBoilPartsPerLevel = 5;
    // What one boil part is worth in coins: the price the boil-part menu sells one for. A part
    // paid to a cauldron that cannot grow any more comes as this many coins instead.
    static constexpr std::int32_t kBoilPartWorth = 2000;

    // A reward as the wallet will pay it: boil parts that could buy nothing are coins.
    struct Payout {
        std::int32_t coins = 0;
        std::int32_t boilParts = 0;
    };

    ~GameCurrency() override;

    // The registered wallet. The scene's teardown frees components without OnDestroy, so the
    // destructor also lets go of it: a restarted scene must not find the old wallet here.
    static GameCurrency* Instance;

    // May go below zero when a caller pays without asking first.
    std::int32_t Coins = 0;
    // 0..4 between calls.
    std::int32_t BoilParts = 0;
    // (sender) with empty arguments: once for every five boil parts spent on an upgrade.
    Event<Component*> OnBoilPartsEnough;
    Label* UICoins = nullptr;
    Label* UIBoilParts = nullptr;
    // Whether boil parts can still raise the cauldron; the scene asks the cauldron upgrade.
    // Unset, they always can.
    std::function<bool()> boilPartsUsable;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Never refuses: callers check the balance first.
    void UseCoins(std::int32_t amount);
    void AddCoins(std::int32_t amount);
    bool HasEnoughCoins(std::int32_t amount) const { return Coins >= amount; }
    // Adds boil parts; while the cauldron cannot grow any more they are paid as their worth in
    // coins instead (the coins paid so, 0 otherwise), so that no reward is spent for nothing.
    std::int32_t AddBoilPart(std::int32_t amount);
    // Turns every five boil parts into one upgrade announcement while the cauldron can grow;
    // at its largest the parts are kept.
    void CheckBoilParts();
    bool BoilPartsUsable() const { return !boilPartsUsable || boilPartsUsable(); }
    // What a reward of these coins and parts pays now, as the rewards' panels show it.
    Payout Payable(std::int32_t coins, std::int32_t boilParts) const;

  private:
    void StoreCoins();
    // A count the preference store holds: its default, said in the log, when the key holds
    // a text; 0, said, when it is below 0.
    std::int32_t StoredCount(const std::string& key, std::int32_t defaultValue);
    void StoreBoilParts();
};

}  // namespace cauldron
