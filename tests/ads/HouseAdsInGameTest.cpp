/*
 * Plays house ads inside the running workshop: a boil is started, its ad bubble tapped, and the ad
 * window watched to the end or closed early, with checks on the boil, the game clock and the
 * reward count. The harness advances the game frame by frame, but ads load on a thread that
 * follows the wall clock. Waiting for a load therefore mixes frames with short sleeps, while
 * countdowns are measured in frames alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/HouseAdService.h"
#include "ads/RewardAd.h"
#include "brewing/BrewingFixture.h"
#include "platform/Label.h"

namespace cauldron::testing {
namespace {

using Kind = AdService::Kind;
constexpr const char* kWindow = "Canvas/HouseAd/Window";
constexpr const char* kClose = "Canvas/HouseAd/Window/Panel/Close";
constexpr const char* kCountdown = "Canvas/HouseAd/Window/Panel/Countdown";

Harness::Options WithAds(AdsMode mode) {
    Harness::Options o;
    o.ads = mode;
    return o;
}

// The workshop with house ads, a count of OnEarnReward and a boil under way.
struct AdsFixture : BrewingFixture {
    RewardAd& reward = h.Find<RewardAd>();
    // Dereferenced without a check, so the fixture must be built with a mode that creates the
    // house ad service. The base fixture is constructed first, which is why h can be used in these
    // initialisers.
    HouseAdService& ads = *h.Session().Ads();
    FinalResultFormula& recipe = RecipeOf(1, 2);
    int earned = 0;

    explicit AdsFixture(AdsMode mode) : BrewingFixture(WithAds(mode)) {
        reward.OnEarnReward.Subscribe(this, nullptr, [this](Component*) { ++earned; });
    }
    // The harness belongs to the base and outlives this part, so a handler left subscribed would
    // point at a destroyed count.
    ~AdsFixture() { reward.OnEarnReward.Unsubscribe(this, nullptr); }

    // Frames until the rewarded ad has loaded (its thread runs on the wall clock too).
    bool AwaitLoaded() {
        // Five seconds of wall time at most; on a timeout the result is false and the calling test
        // has to assert on it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ads.IsLoaded(Kind::Rewarded) && std::chrono::steady_clock::now() < end) {
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ads.IsLoaded(Kind::Rewarded);
    }
    // Starts a boil and taps the ad bubble as soon as it is up.
    void BoilAndTapTheAdBubble() {
        Lay(IngredientsOf(recipe));
        // The bubble is not looked for at once: the boil needs some game time before it comes up.
        h.Wait(0.51);
        for (std::size_t k = 0; k < h.GetScene().Root().ChildCount(); ++k) {
            Node* n = h.GetScene().Root().Child(k);
            if (n->Name() == "AdBubble" && n->ActiveInHierarchy()) {
                n->GetComponent<SpriteRenderer>()->onTap.Raise();
                h.Frames(1);
                // Leaves the loop right after the tap's frame, because that frame may change the
                // root's children.
                return;
            }
        }
        // Marks the test as failed but does not stop it, so the caller's later checks still run.
        ADD_FAILURE() << "no ad bubble up";
    }
    std::string Countdown() { return h.Get<Label>(kCountdown).text; }
};

TEST(HouseAdsInGame, TheAdBubbleWithNoAdLoadedOnlyBurstsAndTheBoilGoesOn) {
    AdsFixture f(AdsMode::Fail);
    f.BoilAndTapTheAdBubble();
    f.h.Frames(5);
    EXPECT_FALSE(f.h.Shown(kWindow));
    EXPECT_TRUE(f.brew.IsBoiling());
    EXPECT_LT(f.brew.current, f.brew.maximum);
    EXPECT_EQ(f.earned, 0);
}

TEST(HouseAdsInGame, AnAdWatchedToTheEndFinishesTheBoilWithTheBestQualityOnTheNextFrame) {
    AdsFixture f(AdsMode::House);
    ASSERT_TRUE(f.AwaitLoaded());
    f.BoilAndTapTheAdBubble();
    ASSERT_TRUE(f.h.Shown(kWindow));
    // The workshop stands still behind the ad; the countdown runs on real time.
    EXPECT_EQ(f.h.GetPlatform().clock.TimeScale(), 0.0f);
    EXPECT_EQ(f.Countdown(), "Reward in 5 s");
    int frames = 0;
    // Five seconds are 300 frames at 60 per second; the cap of 400 ends the loop if the countdown
    // never finishes.
    while (f.Countdown() != "Reward earned!" && frames < 400) {
        EXPECT_EQ(f.earned, 0);
        f.h.Frames(1);
        ++frames;
    }
    // The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(frames / 60.0, 5.0, 0.05);
    // Earned in this frame; announced in the next, once.
    EXPECT_EQ(f.earned, 0);
    f.h.Frames(1);
    EXPECT_EQ(f.earned, 1);
    f.h.Frames(30);
    EXPECT_EQ(f.earned, 1);
    EXPECT_FALSE(f.brew.IsBoiling());
    EXPECT_EQ(f.recipe.QualityLvl, 4);
    // The reward moves the boil's progress straight to its maximum instead of letting the
    // remaining time run.
    EXPECT_EQ(f.brew.current, f.brew.maximum);

    f.h.Tap(kClose);
    EXPECT_FALSE(f.h.Shown(kWindow));
    EXPECT_EQ(f.h.GetPlatform().clock.TimeScale(), 1.0f);
    EXPECT_TRUE(f.h.Shown("Canvas/Brewing/Result"));
    // A new ad, loading.
    EXPECT_TRUE(f.AwaitLoaded());
    EXPECT_EQ(f.earned, 1);
}

TEST(HouseAdsInGame, AnAdClosedEarlyPaysNothingAndAnotherLoads) {
    AdsFixture f(AdsMode::House);
    ASSERT_TRUE(f.AwaitLoaded());
    f.BoilAndTapTheAdBubble();
    f.h.Wait(2.0);
    ASSERT_TRUE(f.h.Shown(kWindow));
    f.h.Tap(kClose);
    EXPECT_FALSE(f.h.Shown(kWindow));
    // Together with the 2 s already watched this goes well past the 5 s countdown, so a countdown
    // still running after the close would have paid by now.
    f.h.Wait(6.0);
    EXPECT_EQ(f.earned, 0);
    EXPECT_TRUE(f.brew.IsBoiling());
    // The replacement may be loading or already loaded, depending on the thread, so either state
    // counts.
    EXPECT_GT(f.ads.LoadsUnderWay() + (f.ads.IsLoaded(Kind::Rewarded) ? 1 : 0), 0);
    EXPECT_TRUE(f.AwaitLoaded());
}

TEST(HouseAdsInGame, AnInterstitialOffersItsCloseButtonOnlyAfterItsWait) {
    AdsFixture f(AdsMode::House);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // AwaitLoaded watches only the rewarded ad, so the interstitial needs its own loop.
    while (!f.ads.IsLoaded(Kind::Interstitial) && std::chrono::steady_clock::now() < end) {
        f.h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(f.ads.IsLoaded(Kind::Interstitial));
    // Shown directly on the service, which avoids waiting for the game to decide to show one.
    f.ads.Show(Kind::Interstitial);
    f.h.Frames(1);
    ASSERT_TRUE(f.h.Shown(kWindow));
    EXPECT_FALSE(f.h.Shown(kClose));
    f.h.Wait(3.0);
    ASSERT_TRUE(f.h.Shown(kClose));
    f.h.Tap(kClose);
    EXPECT_FALSE(f.h.Shown(kWindow));
    EXPECT_EQ(f.earned, 0);
}

}  // namespace
}  // namespace cauldron::testing
