#pragma once

#include <cstdint>

#include "core/GameCurrency.h"
#include "core/MenuManager.h"
#include "platform/Component.h"
#include "platform/RunState.h"

namespace cauldron {

class AudioManager;
class CauldronUpgrade;
class Label;
class Node;

// The boil-part menu: shows how many parts the next cauldron level still needs and sells one
// part for 2000 coins. It also hands out the starter gift of two parts and 2500 coins, offered
// once per game: its control goes for good once used, and the preference store remembers that.
class BuyGameCurrency : public ComponentOf<BuyGameCurrency> {
  public:
    static constexpr std::int32_t kBoilPartPrice = GameCurrency::kBoilPartWorth;
    static constexpr std::int32_t kBoosterBoilParts = 2;
    static constexpr std::int32_t kBoosterCoins = 2500;
    // Set to 1 once the starter gift is taken.
    static constexpr const char* kBoosterKey = "StarterBoosterTaken";

    AudioManager* audioManager = nullptr;
    Node* BoilPartsBuyMenu = nullptr;
    Label* amountOfBoilPartsToNextLvl = nullptr;
    // The control that offers the starter gift.
    Node* StarterBooster = nullptr;
    // Asked whether the cauldron can still grow. Parts bought for a cauldron at its largest
    // would buy nothing, so the menu then says so instead of selling them.
    const CauldronUpgrade* upgrade = nullptr;
    // Shown while the cauldron can grow: the count of missing parts and the buy button.
    Node* NextLevelOffer = nullptr;
    // Looks faded while the coins do not reach a part (pressing it then does nothing).
    Node* BuyButton = nullptr;
    // Shown once it cannot.
    Node* LargestCauldronNote = nullptr;
    // The question the buy button asks before 2000 coins go (optional: without it the button
    // buys at once), and its words.
    Node* ConfirmBuy = nullptr;
    Label* confirmText = nullptr;
    // Found at start-up; the other menus close when this one opens.
    RunState<MenuManager*> menus;
    static constexpr MenuManager::Menu kMenu{"BoilParts"};

    void Start() override;

    void OpenBuyBoilPartsMenu();
    void CloseBuyBoilPartsMenu();
    // Buys one part, when the coins reach and the cauldron can grow.
    void BuyBoilParts();
    // The buy button: asks first, when there is something to buy.
    void AskToBuyBoilPart();
    // The question's two answers.
    void ConfirmBoilPartBuy();
    void CancelBoilPartBuy();
    void OnStartBoosterBuy();

    bool BoosterTaken() const;

  private:
    // Closes without the click.
    void Hide();
    void Refresh();
    bool CanGrow() const;
};

}  // namespace cauldron
