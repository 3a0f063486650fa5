#pragma once

#include "ads/LoadRetry.h"
#include "platform/AdService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace cauldron {

// Keeps one rewarded ad loaded, shows it when the ad bubble is tapped, and turns the service's
// earned-reward notification into OnEarnReward on the next frame of the main thread.
class RewardAd : public ComponentOf<RewardAd> {
  public:
    // The advertising service that holds the current rewarded ad; null when ads are off.
    AdService* rewardedAd = nullptr;
    static constexpr const char* adUnitId = "house-rewarded";
    // An earned reward waits to be announced.
    bool isAdShowed = false;
    // (sender) with empty arguments.
    Event<Component*> OnEarnReward;

    // A failed load is tried again after this pause, doubled after every failure up to the
    // longest; a load that succeeds starts the pauses over.
    static constexpr double kFirstRetryPause = LoadRetry::kFirstPause;
    static constexpr double kLongestRetryPause = LoadRetry::kLongestPause;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the rewarded ad if one is loaded; otherwise does nothing.
    void OnAdButtonTap();
    // A fresh rewarded ad in place of the one shown, loading.
    void CreateAndLoadRewardedAd();

    void HandleRewardedAdClosed(AdService::Kind kind);
    void HandleRewardedAdFailedToLoad(AdService::Kind kind, const std::string& reason);
    void HandleUserEarnedReward();
    void HandleRewardedAdLoaded(AdService::Kind kind);

    // The pause before the next retry of a failed load.
    double RetryPause() const { return retry_.Pause(); }

  private:
    void SubscribeHandlers();
    Routine LoadAgainAfter(double seconds);

    int subscription_ = 0;
    LoadRetry retry_;
};

}  // namespace cauldron
