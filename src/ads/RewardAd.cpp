/*
 * Keeps a rewarded ad on hand by loading another when one closes and retrying a failed load after
 * a growing pause. Notifications arrive through one listener whose lambdas capture this, so
 * destruction drops the subscription. An earned reward only sets a flag, from which Update raises
 * the event.
 */
#include "ads/RewardAd.h"

#include "platform/Platform.h"

namespace cauldron {

void RewardAd::Start() {
    if (rewardedAd == nullptr)
        rewardedAd = GetPlatform().ads;
    if (rewardedAd == nullptr)
        return;
    rewardedAd->Initialize();
    rewardedAd->Load(AdService::Kind::Rewarded, adUnitId);
    SubscribeHandlers();
}

void RewardAd::OnDestroy() {
    if (rewardedAd != nullptr && subscription_ != 0)
        rewardedAd->Unsubscribe(subscription_);
    subscription_ = 0;
}

void RewardAd::SubscribeHandlers() {
    // Two live subscriptions would make one failure start two retries and lengthen the pause
    // twice.
    if (subscription_ != 0)
        rewardedAd->Unsubscribe(subscription_);
    AdService::Listener listener;
    listener.failedToLoad = [this](AdService::Kind kind, const std::string& reason) {
        HandleRewardedAdFailedToLoad(kind, reason);
    };
    listener.earnedReward = [this] { HandleUserEarnedReward(); };
    listener.closed = [this](AdService::Kind kind) { HandleRewardedAdClosed(kind); };
    listener.loaded = [this](AdService::Kind kind) { HandleRewardedAdLoaded(kind); };
    subscription_ = rewardedAd->Subscribe(std::move(listener));
}

void RewardAd::Update() {
    if (!isAdShowed)
        return;
    OnEarnReward.Raise(this);
    isAdShowed = false;
}

void RewardAd::OnAdButtonTap() {
    if (rewardedAd != nullptr && rewardedAd->IsLoaded(AdService::Kind::Rewarded))
        rewardedAd->Show(AdService::Kind::Rewarded);
}

void RewardAd::CreateAndLoadRewardedAd() {
    if (rewardedAd == nullptr)
        return;
    // A retry still waiting belongs to the ad being replaced.
    StopAllRoutines();
    SubscribeHandlers();
    rewardedAd->Load(AdService::Kind::Rewarded, adUnitId);
}

void RewardAd::HandleRewardedAdClosed(AdService::Kind kind) {
    // The listener hears both kinds, and an interstitial's closing must not cancel a rewarded
    // retry.
    if (kind == AdService::Kind::Rewarded)
        CreateAndLoadRewardedAd();
}

void RewardAd::HandleRewardedAdFailedToLoad(AdService::Kind kind, const std::string& reason) {
    if (kind != AdService::Kind::Rewarded)
        return;
    GetPlatform().log.Log("Rewarded ad failed to load: " + reason);
    // NextPause returns the current pause and doubles the stored one, so failures in a row wait 1,
    // 2, 4, 8, 16, 32, then 60 seconds, 64 being capped.
    StartRoutine(LoadAgainAfter(retry_.NextPause()));
}

void RewardAd::HandleRewardedAdLoaded(AdService::Kind kind) {
    if (kind == AdService::Kind::Rewarded)
        retry_.Succeeded();
}

void RewardAd::HandleUserEarnedReward() {
    isAdShowed = true;
}

Routine RewardAd::LoadAgainAfter(double seconds) {
    // Real time goes on while an ad holds game time still.
    co_await WaitRealtime{seconds};
    if (rewardedAd != nullptr)
        rewardedAd->Load(AdService::Kind::Rewarded, adUnitId);
}

}  // namespace cauldron
