/*
 * Runs a repeating cycle: subscribe and load, check at intervals until an ad is loaded, show it
 * after a short delay, and start over when it closes.
 */
#include "ads/MyInterstitialAd.h"

#include "platform/Platform.h"

namespace cauldron {

void MyInterstitialAd::Start() {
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
    subscription_ = interstitial->Subscribe(std::move(listener));
    interstitial->Load(AdService::Kind::Interstitial, adUnitIdInterstital);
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
    co_await Wait{kShowDelay};
    interstitial->Show(AdService::Kind::Interstitial);
}

void MyInterstitialAd::HandleOnAdClosed(AdService::Kind kind) {
    if (kind != AdService::Kind::Interstitial)
        return;
    // Done before RequestInterstitial overwrites the id; otherwise the old listener would stay
    // registered and the next closing would be handled twice.
    interstitial->Unsubscribe(subscription_);
    subscription_ = 0;
    interstitial->Destroy(AdService::Kind::Interstitial);
    RequestInterstitial();
    StartRoutine(ShowInterstitial());
}

}  // namespace cauldron
