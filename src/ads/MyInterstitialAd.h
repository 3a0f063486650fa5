#pragma once

#include <string>

#include "ads/LoadRetry.h"
#include "platform/AdService.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace cauldron {

// Shows a full-screen interstitial every 350 s of real time, whatever the player is doing, as
// long as one is loaded; after each one closes the next wait starts afresh. A load that fails
// is asked for again after the same growing pause as the rewarded ad's, so that one failure
// does not end the schedule for the rest of the run.
class MyInterstitialAd : public ComponentOf<MyInterstitialAd> {
  public:
    // The advertising service that holds the current interstitial; null when ads are off.
    AdService* interstitial = nullptr;
    static constexpr const char* adUnitIdInterstital = "house-interstitial";

    // Real seconds between checks for a loaded interstitial.
    static constexpr double kInterval = 350.0;
    // Game seconds between a check that finds one loaded and its showing.
    static constexpr double kShowDelay = 0.2;

    void Start() override;
    void OnDestroy() override;

    void RequestInterstitial();
    Routine ShowInterstitial();
    Routine ShowAdWithDelay();
    void HandleOnAdClosed(AdService::Kind kind);
    void HandleOnAdFailedToLoad(AdService::Kind kind, const std::string& reason);
    void HandleOnAdLoaded(AdService::Kind kind);

    // The pause before the next retry of a failed load.
    double RetryPause() const { return retry_.Pause(); }

  private:
    Routine LoadAgainAfter(double seconds);
    void StopRetry();

    int subscription_ = 0;
    LoadRetry retry_;
    // The retry waiting for its pause to pass, if any.
    int retryRoutine_ = 0;
};

}  // namespace cauldron
