#include "ads/MyInterstitialAd.h"

#include "platform/Platform.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

void MyInterstitialAd::Start() {
    startedAt_ = GetPlatform().clock.RealTime();
    if (interstitial == nullptr)
        interstitial = GetPlatform().ads;
    if (interstitial == nullptr)
        return;
    RequestInterstitial();
    StartRoutine(ShowInterstitial());
}

void MyInterstitialAd::OnDestroy() {
    if (interstitial != nullptr && subscription_ != 0)
        interstitial->Unsubscribe(subscription_);
    subscription_ = 0;
}

void MyInterstitialAd::RequestInterstitial() {
    AdService::Listener listener;
    listener.closed = [this](AdService::Kind kind) { HandleOnAdClosed(kind); };
    listener.failedToLoad = [this](AdService::Kind kind, const std::string& reason) {
        HandleOnAdFailedToLoad(kind, reason);
    };
    listener.loaded = [this](AdService::Kind kind) { HandleOnAdLoaded(kind); };
    subscription_ = interstitial->Subscribe(std::move(listener));
    interstitial->Load(AdService::Kind::Interstitial, adUnitIdInterstital);
}

bool MyInterstitialAd::MayShowNow() const {
    if (Tutorial::InTutorial)
        return false;
    if (firstLaunch && firstLaunch() &&
        GetPlatform().clock.RealTime() - startedAt_ < kFirstLaunchQuiet) {
        return false;
    }
    return !workshopAtRest || workshopAtRest();
}

Routine MyInterstitialAd::ShowInterstitial() {
    for (;;) {
        // An ad that is not loaded at one check is looked for again a whole interval later: missed
        // at 350 s, it is next checked at 700 s.
        co_await WaitRealtime{kInterval};
        if (interstitial->IsLoaded(AdService::Kind::Interstitial)) {
            StartRoutine(ShowAdWithDelay());
            co_return;
        }
    }
}

Routine MyInterstitialAd::ShowAdWithDelay() {
    // Due: it waits for the workshop at rest, and looks again after its short delay, so that a
    // menu opened or a finger put down in that moment still keeps it away.
    for (;;) {
        while (!MayShowNow())
            co_await WaitRealtime{kRestPoll};
        co_await Wait{kShowDelay};
        if (MayShowNow())
            break;
    }
    if (interstitial->IsLoaded(AdService::Kind::Interstitial)) {
        interstitial->Show(AdService::Kind::Interstitial);
        co_return;
    }
    // Lost while it waited (a service may drop a stale ad): the schedule goes on.
    StartRoutine(ShowInterstitial());
}

void MyInterstitialAd::HandleOnAdClosed(AdService::Kind kind) {
    if (kind != AdService::Kind::Interstitial)
        return;
    interstitial->Unsubscribe(subscription_);
    subscription_ = 0;
    interstitial->Destroy(AdService::Kind::Interstitial);
    StopRetry();
    RequestInterstitial();
    StartRoutine(ShowInterstitial());
}

void MyInterstitialAd::HandleOnAdFailedToLoad(AdService::Kind kind, const std::string& reason) {
    if (kind != AdService::Kind::Interstitial)
        return;
    GetPlatform().log.Log("Interstitial ad failed to load: " + reason);
    // The showing routine goes on checking every 350 s; it finds one loaded once a retry
    // succeeds.
    StopRetry();
    retryRoutine_ = StartRoutine(LoadAgainAfter(retry_.NextPause()));
}

void MyInterstitialAd::HandleOnAdLoaded(AdService::Kind kind) {
    if (kind == AdService::Kind::Interstitial)
        retry_.Succeeded();
}

Routine MyInterstitialAd::LoadAgainAfter(double seconds) {
    co_await WaitRealtime{seconds};
    retryRoutine_ = 0;
    if (interstitial != nullptr)
        interstitial->Load(AdService::Kind::Interstitial, adUnitIdInterstital);
}

void MyInterstitialAd::StopRetry() {
    if (retryRoutine_ != 0)
        StopRoutine(retryRoutine_);
    retryRoutine_ = 0;
}

}  // namespace cauldron
