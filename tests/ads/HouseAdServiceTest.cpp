/*
 * Drives HouseAdService by hand: loads are requested, Deliver is called with made-up times in
 * seconds, and what a recording listener heard is compared with what was expected. Loads can be
 * prepared on a separate thread, so the tests poll through DeliverUntil under a wall-clock limit,
 * while the service's pauses are measured only against the times passed to Deliver. Fixed settings
 * make those times exact. The recorded thread ids show that listeners run on the thread that calls
 * Deliver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/HouseAdService.h"

namespace cauldron::testing {
namespace {

using Kind = AdService::Kind;
using namespace std::chrono_literals;

// What the listener heard, and on which thread.
struct Heard {
    std::vector<std::string> events;
    // Grows in step with events: threads[i] is the thread that reported events[i].
    std::vector<std::thread::id> threads;
};

// The callbacks hold a reference to the caller's Heard, and each copy of note writes to that same
// object, so it must still exist whenever an event is delivered.
AdService::Listener Recorder(Heard& heard) {
    auto note = [&heard](std::string what) {
        heard.events.push_back(std::move(what));
        heard.threads.push_back(std::this_thread::get_id());
    };
    AdService::Listener l;
    l.loaded = [note](Kind k) { note(k == Kind::Rewarded ? "loaded R" : "loaded I"); };
    l.failedToLoad = [note](Kind, const std::string& reason) { note("failed: " + reason); };
    l.earnedReward = [note] { note("earned"); };
    l.closed = [note](Kind k) { note(k == Kind::Rewarded ? "closed R" : "closed I"); };
    return l;
}

// Equal bounds leave one possible pause: with 1.5, a load requested at 10.0 is due at 11.5.
HouseAdService::Settings Fixed(double delay, bool fail = false) {
    HouseAdService::Settings s;
    s.minLoadDelay = delay;
    s.maxLoadDelay = delay;
    s.failLoads = fail;
    return s;
}

// Delivers at `now` until the listener has heard `count` things or `patience` of wall time has
// passed (the loading thread runs on its own). A test that expects silence waits briefly.
void DeliverUntil(HouseAdService& ads, double now, const Heard& heard, std::size_t count,
                  std::chrono::milliseconds patience = 2000ms) {
    // Service time stands still here, since every pass delivers the same now; only the loading
    // thread gains time. Running out of patience is not reported, so the caller must check the
    // events afterwards. If count is already reached, Deliver is not called at all.
    const auto end = std::chrono::steady_clock::now() + patience;
    while (heard.events.size() < count && std::chrono::steady_clock::now() < end) {
        ads.Deliver(now);
        std::this_thread::sleep_for(1ms);
    }
}

TEST(HouseAdService, LoadsAfterItsPauseOnItsOwnClockAndTellsOnlyOnTheDeliveringThread) {
    HouseAdService ads(Fixed(1.5));
    Heard heard;
    ads.Subscribe(Recorder(heard));
    ads.Initialize();
    // Sets the service's clock before the loads are requested, so their 1.5 s pause ends at 11.5
    // and the 11.4 used below falls just short of it.
    ads.Deliver(10.0);
    ads.Load(Kind::Rewarded, "unit");
    ads.Load(Kind::Interstitial, "unit");
    EXPECT_EQ(ads.LoadsUnderWay(), 2);
    // However long the wall clock runs, the service's clock decides.
    DeliverUntil(ads, 11.4, heard, 1, 200ms);
    // The wait asked for one event and got none, so it used up its whole 200 ms of wall time
    // before this check.
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(ads.IsLoaded(Kind::Rewarded));

    // The loading thread finishes both; nothing reaches the listener until Deliver runs.
    ads.Deliver(11.5);
    // Gives the thread wall time to finish with no Deliver running; a listener called straight
    // from that thread would show up in the next check.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(heard.events.empty());
    DeliverUntil(ads, 11.5, heard, 2);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_TRUE(ads.IsLoaded(Kind::Rewarded));
    EXPECT_TRUE(ads.IsLoaded(Kind::Interstitial));
    EXPECT_EQ(ads.LoadsUnderWay(), 0);
    for (std::thread::id id : heard.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(HouseAdService, ShowEarnAndCloseReachTheListenerOnTheNextDelivery) {
    HouseAdService ads(Fixed(0.5));
    Heard heard;
    ads.Subscribe(Recorder(heard));
    ads.Show(Kind::Rewarded);  // nothing loaded: nothing shown
    EXPECT_FALSE(ads.OnScreen());
    ads.Load(Kind::Rewarded, "unit");
    ads.Load(Kind::Interstitial, "unit");
    DeliverUntil(ads, 1.0, heard, 2);

    ads.Show(Kind::Rewarded);
    ASSERT_TRUE(ads.OnScreen());
    EXPECT_EQ(ads.OnScreen()->kind, Kind::Rewarded);
    // Showing uses up the loaded ad, so a second showing needs another load.
    EXPECT_FALSE(ads.IsLoaded(Kind::Rewarded));
    // The interstitial waits for the rewarded ad to close.
    ads.Show(Kind::Interstitial);
    EXPECT_EQ(ads.OnScreen()->kind, Kind::Rewarded);
    ads.Completed();
    // The repeat is deliberate: the list below holds a single "earned", so one showing pays once
    // however often it is completed.
    ads.Completed();
    ads.Closed();
    // Still only the two "loaded" events: the completion and the close are held until the next
    // Deliver.
    EXPECT_EQ(heard.events.size(), 2u);
    ads.Deliver(1.0);
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"loaded R", "loaded I", "earned", "closed R"}));
    ASSERT_TRUE(ads.OnScreen());
    EXPECT_EQ(ads.OnScreen()->kind, Kind::Interstitial);
    // An interstitial earns nothing, watched or not.
    ads.Completed();
    ads.Closed();
    ads.Deliver(1.0);
    EXPECT_EQ(heard.events.back(), "closed I");
    // Four events from before plus "closed I"; a reward for the interstitial would make six.
    EXPECT_EQ(heard.events.size(), 5u);
    EXPECT_FALSE(ads.OnScreen());
}

// Without threads (the browser build) the loads are prepared inside Deliver: the same
// pauses, the same failures and the same cards as the loading thread's, with no waiting.
TEST(HouseAdService, WithoutAThreadLoadsArePreparedInsideDeliverAlike) {
    HouseAdService::Settings unthreaded = Fixed(1.5);
    unthreaded.threaded = false;
    HouseAdService ads(unthreaded);
    HouseAdService threaded(Fixed(1.5));
    Heard heard;
    Heard heardThreaded;
    ads.Subscribe(Recorder(heard));
    threaded.Subscribe(Recorder(heardThreaded));
    for (HouseAdService* s : {&ads, &threaded}) {
        s->Deliver(10.0);
        s->Load(Kind::Rewarded, "unit");
        // An empty unit id makes the load fail, and the failure keeps the same pause as a success:
        // nothing is heard at 11.4, both outcomes at 11.5.
        s->Load(Kind::Interstitial, "");
    }
    ads.Deliver(11.4);
    EXPECT_TRUE(heard.events.empty());
    // One call is enough without a thread, so no polling is needed and the order of the events can
    // be checked exactly.
    ads.Deliver(11.5);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded R", "failed: no ad unit id"}));
    DeliverUntil(threaded, 11.5, heardThreaded, 2);
    // Both lists are sorted so that the comparison does not depend on the order in which the
    // threaded service reports its two loads.
    std::sort(heardThreaded.events.begin(), heardThreaded.events.end());
    std::vector<std::string> sorted = heard.events;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, heardThreaded.events);
    ads.Show(Kind::Rewarded);
    threaded.Show(Kind::Rewarded);
    ASSERT_TRUE(ads.OnScreen().has_value());
    ASSERT_TRUE(threaded.OnScreen().has_value());
    EXPECT_EQ(ads.OnScreen()->card, threaded.OnScreen()->card);
}

TEST(HouseAdService, FailsWhenToldAndDropsLoadsThatWereDestroyedOrReplaced) {
    HouseAdService ads(Fixed(0.5, true));
    Heard heard;
    const int id = ads.Subscribe(Recorder(heard));
    ads.Load(Kind::Rewarded, "unit");
    DeliverUntil(ads, 1.0, heard, 1);
    ASSERT_EQ(heard.events, std::vector<std::string>{"failed: house ads are set to fail"});
    EXPECT_FALSE(ads.IsLoaded(Kind::Rewarded));

    ads.SetFailLoads(false);
    ads.Load(Kind::Interstitial, "unit");
    // Destroyed while still loading, so this load must report neither success nor failure.
    ads.Destroy(Kind::Interstitial);
    ads.Load(Kind::Rewarded, "");
    // Asks for three events although two are expected, so the wait runs its full 300 ms and would
    // catch a late report from the destroyed load.
    DeliverUntil(ads, 2.0, heard, 3, 300ms);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"failed: house ads are set to fail",
                                                      "failed: no ad unit id"}));
    EXPECT_FALSE(ads.IsLoaded(Kind::Interstitial));

    // An unsubscribed listener hears nothing more.
    ads.Unsubscribe(id);
    ads.Load(Kind::Rewarded, "unit");
    // With the listener gone the event count can no longer signal the end of the load, so this
    // loop polls IsLoaded instead of using DeliverUntil.
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!ads.IsLoaded(Kind::Rewarded) && std::chrono::steady_clock::now() < end) {
        ads.Deliver(3.0);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(ads.IsLoaded(Kind::Rewarded));
    EXPECT_EQ(heard.events.size(), 2u);
}

TEST(HouseAdService, ManyLoadsWhileTheThreadWorksAllEndOnTheMainThread) {
    HouseAdService::Settings s;
    s.minLoadDelay = 0.0;
    s.maxLoadDelay = 0.01;
    HouseAdService ads(s);
    Heard heard;
    ads.Subscribe(Recorder(heard));
    double now = 0.0;
    // Replaced loads report nothing; the last of each kind must.
    for (int i = 0; i < 200; ++i) {
        // Each kind is requested again every 2 ms of service time while a pause may last up to 10
        // ms, so new requests can overtake loads that are still pending.
        ads.Load(i % 2 == 0 ? Kind::Rewarded : Kind::Interstitial, "unit");
        now += 0.001;
        ads.Deliver(now);
    }
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (ads.LoadsUnderWay() > 0 && std::chrono::steady_clock::now() < end) {
        // Each pass advances by the longest pause, so the last loads fall due on the first pass
        // and the remaining passes only wait for the thread.
        now += 0.01;
        ads.Deliver(now);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(ads.IsLoaded(Kind::Rewarded));
    EXPECT_TRUE(ads.IsLoaded(Kind::Interstitial));
    for (std::thread::id id : heard.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace cauldron::testing
