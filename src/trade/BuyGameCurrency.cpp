/*
 * Runs the boil-part menu: opening and closing it, selling single parts for coins and handing out
 * the starter gift. A purchase goes from the buy button through an optional question to
 * BuyBoilParts, which checks the conditions again before it touches the wallet. Refresh redraws
 * the menu from the wallet, the cauldron and the stored gift flag, so it has to follow whatever
 * changes one of these here.
 */
#include "trade/BuyGameCurrency.h"

#include <string>

#include "brewing/CauldronUpgrade.h"
#include "core/AudioManager.h"
#include "core/GameCurrency.h"
#include "core/MenuManager.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"

namespace cauldron {

// With no preference store, or no stored value, the gift counts as not yet taken.
bool BuyGameCurrency::BoosterTaken() const {
    const PreferenceStore* prefs = GetPlatform().prefs;
    return prefs != nullptr && prefs->GetInt(kBoosterKey, 0) != 0;
}

// Without an upgrade component nothing limits growth, so parts stay on sale.
bool BuyGameCurrency::CanGrow() const {
    return upgrade == nullptr || upgrade->CanGrow();
}

void BuyGameCurrency::Start() {
    menus = MenuManager::Find(GetScene());
    Refresh();
}

// Every control is optional and skipped when null. The offer and the largest-cauldron note are
// switched by the same answer, so only one of them is active at a time.
void BuyGameCurrency::Refresh() {
    if (amountOfBoilPartsToNextLvl != nullptr && GameCurrency::Instance != nullptr) {
        amountOfBoilPartsToNextLvl->text =
            std::to_string(GameCurrency::kBoilPartsPerLevel - GameCurrency::Instance->BoilParts);
    }
    const bool grows = CanGrow();
    if (NextLevelOffer != nullptr)
        NextLevelOffer->SetActive(grows);
    if (LargestCauldronNote != nullptr)
        LargestCauldronNote->SetActive(!grows);
    if (StarterBooster != nullptr) {
        StarterBooster->SetActive(!BoosterTaken());
        // It offers what the wallet will pay: at the largest cauldron, the parts as coins.
        if (auto* label = Node::ChildComponent<Label>(StarterBooster, 0)) {
            // Without a wallet the plain gift is shown, "2 parts + 2500$"; when the payout holds
            // no parts, the parts wording is dropped and only the coins remain.
            const GameCurrency::Payout gift =
                GameCurrency::Instance != nullptr
                    ? GameCurrency::Instance->Payable(kBoosterCoins, kBoosterBoilParts)
                    : GameCurrency::Payout{kBoosterCoins, kBoosterBoilParts};
            label->text = "Starter gift:\n" +
                          (gift.boilParts > 0 ? std::to_string(gift.boilParts) + " parts + " : "") +
                          std::to_string(gift.coins) + "$";
        }
    }
    // Only the colour changes here; the button still takes taps, and AskToBuyBoilPart turns them
    // away when the coins fall short.
    if (Image* look = BuyButton != nullptr ? BuyButton->GetComponent<Image>() : nullptr) {
        const bool affordable =
            GameCurrency::Instance != nullptr && GameCurrency::Instance->Coins >= kBoilPartPrice;
        look->color = affordable ? Color::White() : Color{1.0f, 1.0f, 1.0f, 0.5f};
    }
}

void BuyGameCurrency::OpenBuyBoilPartsMenu() {
    // A refusal from the menu manager ends the call before any sound or change. The manager is
    // given Hide rather than the close method, so closing through it plays no click and does not
    // report back to it.
    if (menus != nullptr && !menus->Open(kMenu, [this] { Hide(); }))
        return;
    PlayCue(audioManager, "ButtonClick2");
    if (BoilPartsBuyMenu != nullptr)
        BoilPartsBuyMenu->SetActive(true);
    Refresh();
}

void BuyGameCurrency::CloseBuyBoilPartsMenu() {
    PlayCue(audioManager, "ButtonClick");
    Hide();
    if (menus != nullptr)
        menus->Closed(kMenu);
}

// The question goes together with the menu, so it cannot still be standing there at the next
// opening.
void BuyGameCurrency::Hide() {
    if (ConfirmBuy != nullptr)
        ConfirmBuy->SetActive(false);
    if (BoilPartsBuyMenu != nullptr)
        BoilPartsBuyMenu->SetActive(false);
}

// Exactly 2000 coins are enough to be asked; with 1999 the tap does nothing, not even a click.
void BuyGameCurrency::AskToBuyBoilPart() {
    GameCurrency* wallet = GameCurrency::Instance;
    if (wallet == nullptr || wallet->Coins < kBoilPartPrice || !CanGrow())
        return;
    if (ConfirmBuy == nullptr) {
        BuyBoilParts();
        return;
    }
    PlayCue(audioManager, "ButtonClick");
    if (confirmText != nullptr)
        confirmText->text = "Spend " + std::to_string(kBoilPartPrice) + "$ on one boil part?";
    ConfirmBuy->SetActive(true);
}

void BuyGameCurrency::ConfirmBoilPartBuy() {
    if (ConfirmBuy != nullptr)
        ConfirmBuy->SetActive(false);
    BuyBoilParts();
}

void BuyGameCurrency::CancelBoilPartBuy() {
    PlayCue(audioManager, "ButtonClick");
    if (ConfirmBuy != nullptr)
        ConfirmBuy->SetActive(false);
}

// The conditions are tested again because this is also reached straight from the question's
// answer, and the coins may have changed while it was open.
void BuyGameCurrency::BuyBoilParts() {
    GameCurrency* wallet = GameCurrency::Instance;
    if (wallet == nullptr || wallet->Coins < kBoilPartPrice || !CanGrow())
        return;
    PlayCue(audioManager, "BuyItem");
    wallet->UseCoins(kBoilPartPrice);
    wallet->AddBoilPart(1);
    Refresh();
}

void BuyGameCurrency::OnStartBoosterBuy() {
    GameCurrency* wallet = GameCurrency::Instance;
    if (wallet == nullptr || BoosterTaken())
        return;
    // Remembered first, so that nothing the grant sets off can hand it out a second time.
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->SetInt(kBoosterKey, 1);
    // The parts go in first and the menu is redrawn, which also hides the gift's control when the
    // flag set above was stored; the coins follow.
    wallet->AddBoilPart(kBoosterBoilParts);
    Refresh();
    wallet->AddCoins(kBoosterCoins);
    // The gift's coins may be what lets the buy button work now.
    Refresh();
    PlayCue(audioManager, "Win");
    PlayCue(audioManager, "GiveCoins");
}

}  // namespace cauldron
