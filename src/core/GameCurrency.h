#pragma once

#include <cstdint>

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

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Never refuses: callers check the balance first.
    void UseCoins(std::int32_t amount);
    void AddCoins(std::int32_t amount);
    bool HasEnoughCoins(std::int32_t amount) const { return Coins >= amount; }
    void AddBoilPart(std::int32_t amount);
    // Turns every five boil parts into one upgrade announcement.
    void CheckBoilParts();

  private:
    void StoreCoins();
    void StoreBoilParts();
};

}  // namespace cauldron
