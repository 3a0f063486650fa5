#include <gtest/gtest.h>

#include "FakeAdService.h"
#include "ads/LoadRetry.h"
#include "ads/MyInterstitialAd.h"
#include "ads/RewardAd.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

using Kind = AdService::Kind;

// The two ad components alone in a scene, on a hand-driven ad service and the scene's clock.
struct AdScene {
    Platform platform;
    FakeAdService ads{platform.clock};
    Scene scene{platform};
    RewardAd* reward = nullptr;
    MyInterstitialAd* interstitial = nullptr;
    int earned = 0;

    explicit AdScene(float timeScale = 1.0f) {
        platform.ads = &ads;
        platform.clock.SetTimeScale(timeScale);
        Node& node = scene.Root().AddChild("Ads");
        reward = &node.AddComponent<RewardAd>();
        interstitial = &node.AddComponent<MyInterstitialAd>();
        reward->OnEarnReward.Subscribe(this, nullptr, [this](Component*) { ++earned; });
        scene.Start();
    }
    // Frames of `step` real seconds until the real clock reaches `until`.
    void RunUntil(double until, double step = 0.05) {
        while (platform.clock.RealTime() + step / 2 < until)
            scene.Frame(step);
    }
};

TEST(RewardAd, ShowsOnlyALoadedAdAndAnnouncesTheRewardOnceOnTheNextFrame) {
    AdScene s;
    EXPECT_EQ(s.ads.initialized, 1);
    ASSERT_EQ(s.ads.Calls("load", Kind::Rewarded).size(), 1u);
    // Not loaded yet: the tap shows nothing and asks for nothing new.
    s.reward->OnAdButtonTap();
    EXPECT_TRUE(s.ads.Calls("show", Kind::Rewarded).empty());
    EXPECT_EQ(s.ads.Calls("load", Kind::Rewarded).size(), 1u);

    s.ads.loaded[Kind::Rewarded] = true;
    s.reward->OnAdButtonTap();
    EXPECT_EQ(s.ads.Calls("show", Kind::Rewarded).size(), 1u);
    s.ads.EarnReward();
    EXPECT_EQ(s.earned, 0);
    s.scene.Frame(0.016);
    EXPECT_EQ(s.earned, 1);
    s.scene.Frame(0.016);
    EXPECT_EQ(s.earned, 1);
    // Closing replaces the ad with a new one, loading.
    s.ads.Close(Kind::Rewarded);
    EXPECT_EQ(s.ads.Calls("load", Kind::Rewarded).size(), 2u);
    // An interstitial closing is none of the rewarded ad's business.
    s.ads.Close(Kind::Interstitial);
    EXPECT_EQ(s.ads.Calls("load", Kind::Rewarded).size(), 2u);
}

TEST(RewardAd, AClosedAdWithoutTheRewardPaysNothingAndLoadsAnother) {
    AdScene s;
    s.ads.loaded[Kind::Rewarded] = true;
    s.reward->OnAdButtonTap();
    s.ads.Close(Kind::Rewarded);
    s.scene.Frame(0.016);
    s.scene.Frame(0.016);
    EXPECT_EQ(s.earned, 0);
    EXPECT_EQ(s.ads.Calls("load", Kind::Rewarded).size(), 2u);
}

// Both kinds of ad try a failed load again after the same pauses of real time.
class FailedLoad : public ::testing::TestWithParam<Kind> {};

TEST_P(FailedLoad, IsRetriedAfterADoublingPauseOfRealTime) {
    const Kind kind = GetParam();
    const Kind other = kind == Kind::Rewarded ? Kind::Interstitial : Kind::Rewarded;
    // Game time runs at a quarter: the pauses must not stretch with it.
    AdScene s(0.25f);
    std::vector<double> pauses;
    double last = 0.0;
    for (int failure = 0; failure < 9; ++failure) {
        const std::size_t before = s.ads.Calls("load", kind).size();
        s.ads.FailLoad(kind);
        while (s.ads.Calls("load", kind).size() == before && s.platform.clock.RealTime() < 1000.0)
            s.scene.Frame(0.05);
        const double at = s.ads.Calls("load", kind).back().realTime;
        pauses.push_back(at - last);
        last = at;
    }
    const std::vector<double> expected{1, 2, 4, 8, 16, 32, 60, 60, 60};
    ASSERT_EQ(pauses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(pauses[i], expected[i], 0.06) << "retry " << i;
    // The other kind's failures were none of this one's business: it asked for nothing more.
    EXPECT_EQ(s.ads.Calls("load", other).size(), 1u);
    // A load that succeeds starts the pauses over.
    for (AdService::Listener& l : s.ads.Listeners())
        if (l.loaded)
            l.loaded(kind);
    EXPECT_EQ(kind == Kind::Rewarded ? s.reward->RetryPause() : s.interstitial->RetryPause(),
              LoadRetry::kFirstPause);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, FailedLoad,
                         ::testing::Values(Kind::Rewarded, Kind::Interstitial),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Rewarded ? "Rewarded" : "Interstitial";
                         });

TEST(MyInterstitialAd, AFailedLoadDoesNotEndTheSchedule) {
    AdScene s;
    s.ads.FailLoad(Kind::Interstitial);
    s.RunUntil(1.5);
    ASSERT_EQ(s.ads.Calls("load", Kind::Interstitial).size(), 2u);
    // The retry loads; the check at 350 s finds it and shows it.
    s.ads.loaded[Kind::Interstitial] = true;
    s.RunUntil(350.5, 0.02);
    ASSERT_EQ(s.ads.Calls("show", Kind::Interstitial).size(), 1u);
    // A retry still waiting when the shown one closes is dropped: the close asks for the next
    // one itself, once.
    s.ads.FailLoad(Kind::Interstitial);
    s.ads.Close(Kind::Interstitial);
    const std::size_t loads = s.ads.Calls("load", Kind::Interstitial).size();
    s.RunUntil(360.0);
    EXPECT_EQ(s.ads.Calls("load", Kind::Interstitial).size(), loads);
}

TEST(MyInterstitialAd, ShowsEvery350RealSecondsWhenLoadedWhateverTheTimeScale) {
    // Game time at 2.5: 350 real seconds are 875 of game time, and the 0.2 s delay before the
    // showing is 0.08 real seconds.
    AdScene s(2.5f);
    ASSERT_EQ(s.ads.Calls("load", Kind::Interstitial).size(), 1u);
    s.ads.loaded[Kind::Interstitial] = true;
    s.RunUntil(349.9, 0.02);
    EXPECT_TRUE(s.ads.Calls("show", Kind::Interstitial).empty());
    s.RunUntil(350.3, 0.02);
    auto shows = s.ads.Calls("show", Kind::Interstitial);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_NEAR(shows[0].realTime, 350.0 + 0.2 / 2.5, 0.03);

    // Closed at 400 s: destroyed, a new one requested, the next check 350 s after the close.
    s.RunUntil(400.0);
    s.ads.Close(Kind::Interstitial);
    EXPECT_EQ(s.ads.Calls("load", Kind::Interstitial).size(), 2u);
    s.ads.loaded[Kind::Interstitial] = true;
    s.RunUntil(749.9, 0.02);
    EXPECT_EQ(s.ads.Calls("show", Kind::Interstitial).size(), 1u);
    s.RunUntil(750.3, 0.02);
    EXPECT_EQ(s.ads.Calls("show", Kind::Interstitial).size(), 2u);
}

TEST(MyInterstitialAd, OneNotLoadedAt350SecondsHasItsNextChanceAt700) {
    AdScene s(0.5f);
    s.RunUntil(350.5);
    EXPECT_TRUE(s.ads.Calls("show", Kind::Interstitial).empty());
    s.ads.loaded[Kind::Interstitial] = true;
    s.RunUntil(699.9, 0.02);
    EXPECT_TRUE(s.ads.Calls("show", Kind::Interstitial).empty());
    s.RunUntil(701.0, 0.02);
    auto shows = s.ads.Calls("show", Kind::Interstitial);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_NEAR(shows[0].realTime, 700.0 + 0.2 / 0.5, 0.03);
    // A rewarded ad closing does not count as the interstitial's close.
    s.ads.Close(Kind::Rewarded);
    EXPECT_EQ(s.ads.Calls("load", Kind::Interstitial).size(), 1u);
}

// One that falls due waits for a natural break: the workshop at rest, the tour over, a first
// launch's ten quiet minutes past. It comes at the first such moment, and the next wait counts
// from its close.
TEST(MyInterstitialAd, OneThatFallsDueWaitsForANaturalBreak) {
    AdScene s;
    bool atRest = false;
    bool first = true;
    s.interstitial->workshopAtRest = [&atRest] { return atRest; };
    s.interstitial->firstLaunch = [&first] { return first; };
    s.ads.loaded[Kind::Interstitial] = true;
    auto shows = [&s] { return s.ads.Calls("show", Kind::Interstitial).size(); };

    // Due at 350 s, but in a first launch's quiet minutes and with a menu open.
    s.RunUntil(500.0);
    EXPECT_EQ(shows(), 0u);
    first = false;
    s.RunUntil(550.0);
    EXPECT_EQ(shows(), 0u) << "a menu is open";
    // The tour keeps it away as well.
    atRest = true;
    Tutorial::InTutorial = true;
    s.RunUntil(560.0);
    EXPECT_EQ(shows(), 0u) << "the tour runs";
    Tutorial::InTutorial = false;
    s.RunUntil(561.0, 0.02);
    ASSERT_EQ(shows(), 1u);
    EXPECT_NEAR(s.ads.Calls("show", Kind::Interstitial)[0].realTime, 560.0 + 0.2, 0.3);

    // Closed at 570 s; at 920 s the next falls due, and a menu opening in its 0.2 s delay
    // keeps it away until it closes.
    s.RunUntil(570.0);
    s.ads.Close(Kind::Interstitial);
    s.ads.loaded[Kind::Interstitial] = true;
    s.RunUntil(919.9, 0.02);
    EXPECT_EQ(shows(), 1u);
    s.RunUntil(920.06, 0.02);
    atRest = false;
    s.RunUntil(930.0);
    EXPECT_EQ(shows(), 1u);
    atRest = true;
    s.RunUntil(931.0, 0.02);
    EXPECT_EQ(shows(), 2u);
}

TEST(AdComponents, WithAdsOffNothingHappens) {
    Platform platform;
    Scene scene{platform};
    Node& node = scene.Root().AddChild("Ads");
    auto& reward = node.AddComponent<RewardAd>();
    node.AddComponent<MyInterstitialAd>();
    scene.Start();
    reward.OnAdButtonTap();
    for (int i = 0; i < 800; ++i)
        scene.Frame(1.0);
    SUCCEED();
}

}  // namespace
}  // namespace cauldron::testing
