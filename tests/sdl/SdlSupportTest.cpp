// The small pieces under the SDL backend that carry logic of their own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/sdl/AssetPath.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/RasterSizePolicy.h"
#include "platform/sdl/SvgLibrary.h"

namespace cauldron::sdl::test {
namespace {

TEST(SvgLibrary, ColourSwaps) {
    struct Case {
        const char* svg;
        const char* swaps;
        const char* expected;  // null = refused
    };
    const std::vector<Case> cases = {
        {"fill=\"#FF00FF\"", "ff00ff=3aa39a", "fill=\"#3aa39a\""},
        {"#ff00ff #ff66ff #990099", "ff00ff=111111&ff66ff=222222", "#111111 #222222 #990099"},
        // Both at once: a swap of two colours with each other does not undo itself.
        {"#aaaaaa #bbbbbb", "aaaaaa=bbbbbb&bbbbbb=aaaaaa", "#bbbbbb #aaaaaa"},
        // Only whole colours: not the start of a longer one, not the short form inside a long.
        {"#ff00ff80 #f0f #f0f0f0", "f0f=00f&ff00ff=000000", "#ff00ff80 #00f #f0f0f0"},
        {"url(#grad) #ff00ff", "", "url(#grad) #ff00ff"},
        {"#ff00ff", "ff00ff", nullptr},
        {"#ff00ff", "ff00ff=teal", nullptr},
        {"#ff00ff", "ff00f=000000", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.svg) + " ? " + k.swaps);
        const auto out = SvgLibrary::ApplyColorSwaps(k.svg, k.swaps);
        if (k.expected == nullptr) {
            EXPECT_FALSE(out.has_value());
        } else {
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(*out, k.expected);
        }
    }
}

TEST(AssetPath, StaysInsideItsFolder) {
    const std::filesystem::path folder = "/game/assets/sounds";
    EXPECT_EQ(AssetPath::Resolve(folder, "ButtonClick.wav"), folder / "ButtonClick.wav");
    EXPECT_EQ(AssetPath::Resolve(folder, "potions/flask.svg"), folder / "potions/flask.svg");
    for (const char* bad : {"", "/etc/passwd", "../save.gamesave", "a/../../b.wav"}) {
        EXPECT_FALSE(AssetPath::Resolve(folder, bad).has_value()) << bad;
    }
}

TEST(LruCache, EvictsTheLeastRecentlyUsedPastItsCost) {
    LruCache<int> cache(10);
    cache.Insert("a", 1, 4);
    cache.Insert("b", 2, 4);
    ASSERT_NE(cache.Find("a"), nullptr);  // now b is the oldest
    cache.Insert("c", 3, 4);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(cache.Cost(), 8u);
    cache.Insert("a", 5, 2);  // replacing frees the old cost
    EXPECT_EQ(cache.Cost(), 6u);
    cache.Insert("huge", 9, 50);  // bigger than the cap: kept alone
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*cache.Find("huge"), 9);
}

TEST(RasterSizePolicy, LadderCoversWithinOneStep) {
    for (int side = 24; side < 3000; side += 7) {
        const auto out = RasterSizePolicy::Ladder({side, side / 2});
        ASSERT_GE(out.w, side);
        ASSERT_GE(out.h, side / 2);
        ASSERT_LE(out.w, side * 1.1 + 1);
    }
    // Sizes near one another share a rung.
    EXPECT_EQ(RasterSizePolicy::Ladder({100, 100}), RasterSizePolicy::Ladder({102, 102}));
}

TEST(RasterSizePolicy, ChangingSizesUseTheLadderUntilTheySettle) {
    RasterSizePolicy policy;
    std::set<std::pair<int, int>> cached;
    int rasters = 0;
    auto frame = [&](int side) {
        const RasterSizePolicy::Size want{side, side};
        const bool hit = cached.contains({side, side});
        const auto got = policy.Choose("p", want, hit);
        if (!cached.contains({got.w, got.h})) {
            ++rasters;
            cached.insert({got.w, got.h});
        }
        policy.NextFrame();
        return got;
    };
    for (int side = 50; side < 250; ++side)
        frame(side);
    EXPECT_LT(rasters, 50);  // for 200 sizes
    RasterSizePolicy::Size last;
    for (int i = 0; i < RasterSizePolicy::kWindowFrames + 1; ++i)
        last = frame(133);
    EXPECT_EQ(last, (RasterSizePolicy::Size{133, 133}));
}

TEST(FramePacer, TrustsVsyncUntilFramesComeTooFast) {
    FramePacer slowDisplay(true);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(slowDisplay.EndFrame(i / 60.0), 0.0);
    EXPECT_TRUE(slowDisplay.PacedByVsync());

    FramePacer fakeVsync(true);
    double now = 0.0;
    double slept = 0.0;
    for (int i = 0; i < 200; ++i) {
        now += 0.001;  // a millisecond of work per frame
        const double sleep = fakeVsync.EndFrame(now);
        now += sleep;
        slept = sleep;
    }
    EXPECT_FALSE(fakeVsync.PacedByVsync());
    EXPECT_NEAR(slept, FramePacer::kDistrustedShare / 60.0 - 0.001, 1e-6);
}

TEST(FramePacer, DoesNotRushAfterAStall) {
    FramePacer pacer(false);
    double now = 0.0;
    now += pacer.EndFrame(now);
    now += 2.0;  // the machine slept
    EXPECT_NEAR(pacer.EndFrame(now), 1.0 / 60.0, 1e-9);
}

TEST(FramePacer, AStillScreenIdlesAfterAMomentAndWakesOnTheFirstChange) {
    FramePacer pacer(true);
    double now = 0.0;
    // Presented frames on a real vsync: the display paces them.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pacer.EndFrame(now += 1.0 / 60.0, false), 0.0);
    // Unpresented frames do not wait for a vblank, so the pacer holds them to the frame time
    // until the screen has stood still a moment, then waits long (for input, in the window).
    for (int i = 1; i < FramePacer::kStillFramesToIdle; ++i) {
        const double sleep = pacer.EndFrame(now += 0.001, true);
        if (i > 1) {  // the first starts the cadence afresh
            EXPECT_NEAR(sleep, 1.0 / 60.0 - 0.001, 1e-9) << i;
        }
        EXPECT_FALSE(pacer.Idle());
        now += sleep;
    }
    EXPECT_EQ(pacer.EndFrame(now += 0.001, true), FramePacer::kIdleWait);
    EXPECT_TRUE(pacer.Idle());
    now += FramePacer::kIdleWait;
    // Quick unpresented frames never made it distrust the display: the first change is paced
    // by vsync again at once.
    EXPECT_EQ(pacer.EndFrame(now += 0.001, false), 0.0);
    EXPECT_FALSE(pacer.Idle());
    EXPECT_TRUE(pacer.PacedByVsync());
}

TEST(FramePacer, QuietFramesComeAtHalfTheRateUntilInputReturns) {
    const auto rate = [](FramePacer& pacer, double& now, bool quiet) {
        const double start = now;
        for (int i = 0; i < 60; ++i) {
            now += 0.002;  // the frame's own work
            now += pacer.EndFrame(now, false, quiet);
        }
        return 60.0 / (now - start);
    };
    FramePacer pacer(false);
    double now = 0.0;
    EXPECT_NEAR(rate(pacer, now, false), 60.0, 1.0);
    EXPECT_NEAR(rate(pacer, now, true), 30.0, 1.0);
    EXPECT_NEAR(rate(pacer, now, false), 60.0, 1.0);
}

}  // namespace
}  // namespace cauldron::sdl::test
