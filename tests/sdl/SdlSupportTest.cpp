// The small pieces under the SDL backend that carry logic of their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/AssetPath.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/LruCache.h"
#include "platform/sdl/RasterSizePolicy.h"
#include "platform/sdl/SdlCanvas.h"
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

// A picture file far larger than any picture (a 1 GiB sparse file given through --resources)
// is refused by its size before anything of it is read, and said once.
TEST(SvgLibrary, AFileLargerThanAnyPictureIsNotRead) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("cauldron-svg-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "big.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\">"; }
    std::filesystem::resize_file(dir / "big.svg", std::uintmax_t{1} << 30);
    SvgLibrary library(dir);
    EXPECT_EQ(library.Source(Picture{"big.svg"}), nullptr);
    std::filesystem::remove_all(dir);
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
        ASSERT_LE(out.w, side * 1.19 + 1);
        ASSERT_LE(out.h, (side / 2) * 1.19 + out.w / 32 + 1);
    }
    // Sizes near one another share a rung, and so do shapes a pixel off square.
    EXPECT_EQ(RasterSizePolicy::Ladder({100, 100}), RasterSizePolicy::Ladder({102, 102}));
    EXPECT_EQ(RasterSizePolicy::Ladder({215, 214}), RasterSizePolicy::Ladder({215, 215}));
    EXPECT_EQ(RasterSizePolicy::Ladder({40, 300}).h, RasterSizePolicy::Ladder({300, 40}).w);
}

// How many rasters a picture costs while it is shown at the sizes `sides(frame)` for `frames`
// frames, the cache keeping every raster made; and the size chosen on the last frame.
struct PolicyRun {
    int rasters = 0;
    std::vector<RasterSizePolicy::Size> last;
};

template <typename Sides>
PolicyRun Play(int frames, Sides sides) {
    RasterSizePolicy policy;
    std::set<std::pair<int, int>> cached;
    PolicyRun run;
    for (int f = 0; f < frames; ++f) {
        run.last.clear();
        for (int side : sides(f)) {
            const RasterSizePolicy::Size want{side, side};
            const auto got = policy.Choose("p", want, cached.contains({side, side}));
            if (cached.insert({got.w, got.h}).second)
                ++run.rasters;
            run.last.push_back(got);
        }
        policy.NextFrame();
    }
    return run;
}

TEST(RasterSizePolicy, MovingSizesShareAFewRastersAndSettledOnesGetTheirOwn) {
    using Size = RasterSizePolicy::Size;
    const int settle = static_cast<int>(RasterSizePolicy::kSettleFrames);
    // A particle growing a pixel a frame, then staying put.
    const PolicyRun grown =
        Play(200 + settle + 1, [](int f) { return std::vector<int>{50 + std::min(f, 199)}; });
    EXPECT_LE(grown.rasters, 12);  // for 200 sizes: a rung a fifth larger each, and the last
    EXPECT_EQ(grown.last[0], (Size{249, 249}));
    // A button pulsing between 100 and 110 pixels for ten seconds.
    const PolicyRun pulse = Play(600, [](int f) {
        return std::vector<int>{105 + static_cast<int>(std::lround(5 * std::sin(f * 0.1)))};
    });
    EXPECT_LE(pulse.rasters, 3);
    // One icon shown at two sizes for good (a list row and a detail): both exact, soon.
    const PolicyRun two = Play(settle * 3, [](int) { return std::vector<int>{64, 128}; });
    EXPECT_LE(two.rasters, 3);
    EXPECT_EQ(two.last, (std::vector<Size>{{64, 64}, {128, 128}}));
}

TEST(SdlCanvas, CachesAreSizedToTheScreen) {
    SdlCanvas::Options caps;
    constexpr std::size_t MiB = std::size_t{1} << 20;
    struct Case {
        int w, h;
        std::size_t pictures, text;
    } cases[] = {
        {540, 960, 3u * 540 * 960 * 4, 2 * MiB},                      // a small window: text floor
        {1080, 1920, 3u * 1080 * 1920 * 4, 1080u * 1920 * 2},         // three screens, half of text
        {100, 160, 4 * MiB, 2 * MiB},                                 // never below a floor
        {4000, 8000, caps.pictureBudgetBytes, caps.textBudgetBytes},  // never above the caps
    };
    for (const Case& c : cases) {
        const SdlCanvas::Budgets b = SdlCanvas::BudgetsFor(c.w, c.h, caps);
        EXPECT_EQ(b.pictures, c.pictures) << c.w << "x" << c.h;
        EXPECT_EQ(b.text, c.text) << c.w << "x" << c.h;
    }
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
