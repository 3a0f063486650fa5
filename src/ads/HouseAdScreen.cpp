/*
 * Polls the ad service each frame and follows its state: an ad that appears opens the window and
 * freezes game time, and one that goes away hides the window and restores the time. While an ad is
 * open, a countdown decides when a rewarded one reports completion and when an interstitial may be
 * closed. The player's tap goes through Close to the service.
 */
#include "ads/HouseAdScreen.h"

#include <cmath>
#include <string>

#include "ads/HouseAdService.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"

namespace cauldron {

void HouseAdScreen::Update() {
    if (service == nullptr)
        return;
    const bool onScreen = service->OnScreen().has_value();
    if (onScreen && !open_)
        Open();
    else if (!onScreen && open_)
        Hide();
    if (!open_ || finished_)
        return;
    // Unscaled, because Open has set the time scale to 0 and a scaled delta would not move the
    // countdown.
    remaining_ -= GetPlatform().clock.UnscaledDeltaTime();
    if (remaining_ <= 0.0) {
        remaining_ = 0.0;
        finished_ = true;
        if (rewarded_)
            service->Completed();
    }
    Refresh();
}

void HouseAdScreen::OnDestroy() {
    if (open_)
        GetPlatform().clock.SetTimeScale(savedTimeScale_);
    open_ = false;
}

void HouseAdScreen::Open() {
    const HouseAdService::Showing showing = *service->OnScreen();
    open_ = true;
    finished_ = false;
    rewarded_ = showing.kind == AdService::Kind::Rewarded;
    remaining_ = rewarded_ ? rewardSeconds : interstitialWait;
    // Saved before the freeze; the other way round, Hide would restore 0 and the game would stay
    // frozen.
    savedTimeScale_ = GetPlatform().clock.TimeScale();
    GetPlatform().clock.SetTimeScale(0.0f);
    const std::size_t pick = cards.empty() ? 0 : showing.card % cards.size();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i] != nullptr)
            cards[i]->SetActive(i == pick);
    }
    if (heading != nullptr)
        heading->text = rewarded_ ? "Watch to the end for a perfect potion" : "From the workshop";
    if (window != nullptr)
        window->SetActive(true);
    Refresh();
}

void HouseAdScreen::Hide() {
    open_ = false;
    GetPlatform().clock.SetTimeScale(savedTimeScale_);
    if (window != nullptr)
        window->SetActive(false);
}

void HouseAdScreen::Refresh() {
    // Rounds up: 4.2 s left shows 5, and 0.3 s shows 1 rather than 0.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (rewarded_) {
        if (countdown != nullptr)
            countdown->text =
                finished_ ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s";
        if (closeLabel != nullptr)
            closeLabel->text = finished_ ? "Collect" : "Skip (no reward)";
        if (closeButton != nullptr)
            closeButton->SetActive(true);
    } else {
        if (countdown != nullptr)
            countdown->text = finished_ ? "" : "Close in " + std::to_string(seconds) + " s";
        if (closeLabel != nullptr)
            closeLabel->text = "Close";
        if (closeButton != nullptr)
            closeButton->SetActive(finished_);
    }
}

void HouseAdScreen::Close() {
    if (!open_ || service == nullptr)
        return;
    if (!rewarded_ && !finished_)
        return;
    // Closed may put a waiting ad on screen at once. Hide clears open_, so the next Update sees
    // that ad as new and gives it its own countdown.
    service->Closed();
    Hide();
}

}  // namespace cauldron
