#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/Harness.h"

namespace cauldron::testing {
namespace {

// A window or a page on a busy machine: every frame takes `frameSeconds` of real time.
class SlowWindow : public HeadlessBackend {
  public:
    double frameSeconds = ScriptRunner::kFrameSeconds;
    double Seconds() override { return now_; }
    void EndFrame(double) override { now_ += frameSeconds; }
    bool RealTime() const override { return true; }

  private:
    double now_ = 0.0;
};

// A script played one frame at a time, as a browser's animation frames play it.
template <typename BackendType = HeadlessBackend>
struct Stepped {
    std::filesystem::path folder = FreshTempFolder("script-play");
    BackendType backend;
    SessionOptions so;
    int commits = 0;
    std::unique_ptr<GameSession> session;
    ScriptRunner::Starter start;
    std::vector<ScriptCommand> commands;
    std::ostringstream out;
    std::ostringstream err;

    explicit Stepped(const std::string& script, double frameSeconds = 0.0) {
        if constexpr (std::is_same_v<BackendType, SlowWindow>)
            backend.frameSeconds = frameSeconds;
        so.dataFolder = folder;
        so.contentFolder = std::filesystem::path(CAULDRON_SOURCE_DIR) / "data";
        so.assetsFolder = std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets";
        so.seed = 1;
        so.skipTutorial = true;
        so.afterCommit = [this] { ++commits; };
        start = [this] { return std::make_unique<GameSession>(backend, so); };
        std::string error;
        EXPECT_TRUE(ScriptRunner::Parse(script, commands, error)) << error;
        session = start();
    }
    ~Stepped() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Steps until the end; the number of steps that reported more to come.
    int Play(int& exitCode) {
        ScriptRunner::Play play(session, start, nullptr, commands, out, err);
        int steps = 0;
        while (play.Step())
            ++steps;
        EXPECT_FALSE(play.Step());
        exitCode = play.ExitCode();
        return steps;
    }
};

TEST(ScriptPlay, EachStepIsOneFrameAndChecksTakeNone) {
    struct Case {
        const char* script;
        int steps;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        // A second of waiting is 60 frames; the checks and echoes around it take none.
        {"expect coins 500\nwait 1\necho a\nexpect coins 500\nframes 3\n", 63, 0, ""},
        {"tap Canvas/Menu/Shop\ntap Canvas/IngredientShop/Window/Panel/Close\n", 2, 0, ""},
        // A failing check ends the run at once with its line; nothing after it runs.
        {"wait 0.5\nexpect coins 7\nwait 10\n", 30, 2, "line 2: expected 7 coins, found 500\n"},
        // A quit ends it even with commands left.
        {"frames 2\nquit\nwait 10\n", 2, 0, ""},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        Stepped<> run(c.script);
        int exitCode = -1;
        EXPECT_EQ(run.Play(exitCode), c.steps) << c.script;
        EXPECT_EQ(exitCode, c.exitCode) << c.script;
        EXPECT_EQ(run.err.str(), c.err) << c.script;
    }
}

// The browser persists its storage after each commit: the start's own, the purchase's within
// its frame and the save on the way out of a restart.
TEST(ScriptPlay, EveryCommitIsFollowedByTheHook) {
    Stepped<> run(
        "tap Canvas/Menu/Shop\n"
        "tap Canvas/IngredientShop/Window/Panel/List/Content/Toad Eye/Button\n"
        "tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy\n"
        "expect coins 480\n"
        "restart\n"
        "expect coins 480\n");
    EXPECT_EQ(run.commits, 1);
    int exitCode = -1;
    run.Play(exitCode);
    EXPECT_EQ(exitCode, 0) << run.err.str();
    EXPECT_GE(run.commits, 3);
}

// In real time a wait keeps pace with the wall's clock: a busy browser's frames of 50 ms must
// not stretch `wait 1` to three seconds while the game sees one, nor a 120 Hz display halve it.
// Its frames stay those of a headless run, 60 of 1/60 s; a stall beyond a tenth of a second
// counts as a tenth.
TEST(ScriptPlay, AWaitInRealTimeKeepsPaceWithTheWallsClock) {
    struct Case {
        double frameSeconds;
        int steps;
    };
    for (const Case c :
         {Case{1.0 / 60.0, 60}, Case{0.05, 20}, Case{0.4, 10}, Case{1.0 / 120.0, 120}}) {
        Stepped<SlowWindow> run("frames 1\nwait 1\n", c.frameSeconds);
        const Platform& platform = run.session->GetPlatform();
        const std::int64_t frameBefore = platform.clock.Frame();
        int exitCode = -1;
        EXPECT_EQ(run.Play(exitCode), 1 + c.steps) << c.frameSeconds;
        EXPECT_EQ(exitCode, 0) << run.err.str();
        EXPECT_EQ(platform.clock.Frame() - frameBefore, 61) << c.frameSeconds;
    }
}

}  // namespace
}  // namespace cauldron::testing
