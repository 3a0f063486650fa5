#pragma once

#include <functional>
#include <string>

#include "ads/LoadRetry.h"
#include "platform/AdService.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace cauldron {

// Shows a full-screen interstitial every 350 s of real time, as long as one is loaded; after
// each one closes the next wait starts afresh. One that falls due waits for a natural break:
// never during the guided tour, never in the first ten minutes of a first launch, never over an
// open menu, a finger on the screen or a boil; it comes at the first moment the workshop is at
// rest, and the next 350 s count from its closing. A load that fails is asked for again after
// the same growing pause as the rewarded ad's, so that one failure does not end the schedule
// for the rest of the run.
class MyInterstitialAd : public ComponentOf<MyInterstitialAd> {
  public:
    // The advertising service that holds the current interstitial; null when ads are off.
    AdService* interstitial = nullptr;
    static constexpr const char* adUnitIdInterstital = "house-interstitial";

    // Real seconds between checks for a loaded interstitial.
    static constexpr double kInterval = 350.0;
    // Game seconds between a check that finds one loaded and its showing.
    static constexpr double kShowDelay = 0.2;
    // Real seconds of a first launch that no interstitial interrupts.
    static constexpr double kFirstLaunchQuiet = 600.0;
    // Real seconds between looks for a moment at rest, once one has fallen due.
    static constexpr double kRestPoll = 0.25;

    // Set by the scene: whether the workshop is at rest (no menu open, no finger down, no
    // boil). Null: always at rest.
    std::function<bool()> workshopAtRest;
    // Set by the scene: whether this launch is the first on its data folder.
    std::function<bool()> firstLaunch;

    void Start() override;

    // Whether an interstitial that fell due may come now.
    bool MayShowNow() const;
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

    // Real time when the scene started, the first launch's quiet minutes counted from it.
    double startedAt_ = 0.0;
    int subscription_ = 0;
    LoadRetry retry_;
    // The retry waiting for its pause to pass, if any.
    int retryRoutine_ = 0;
};

}  // namespace cauldron
