/*
 * Checks on which frame a routine resumes and what ends it early, by stepping a scene frame by
 * frame. Recorder's coroutines append to steps as they run, and the tests start them on a started
 * scene, advance it with Frames and compare the entries. Entries written after a timed wait carry
 * the clock's frame number, so a resume that comes a frame early or late shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPlatform.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace cauldron {
namespace {

// A component whose routines write down when each step ran.
struct Recorder : ComponentOf<Recorder> {
    std::vector<std::string> steps;

    Routine Waits(double seconds, int times) {
        for (int i = 0; i < times; ++i) {
            // Each pass starts a new wait from the frame it resumed on, so two waits of 0.5 s end
            // on frames 30 and 60.
            co_await Wait{seconds};
            steps.push_back("t=" + std::to_string(GetPlatform().clock.Frame()));
        }
    }
    Routine Realtime(double seconds) {
        co_await WaitRealtime{seconds};
        steps.push_back("real@" + std::to_string(GetPlatform().clock.Frame()));
    }
    Routine Inner(int n) {
        steps.push_back("inner" + std::to_string(n));
        co_return;
    }
    Routine Outer(int depth) {
        // Many inner routines that finish at once must not grow the stack.
        for (int i = 0; i < depth; ++i)
            co_await Inner(i);
        steps.push_back("outer done");
    }
    Routine StopsItself() {
        steps.push_back("before");
        StopAllRoutines();
        co_await NextFrame{};
        // Written only if a stopped routine were resumed; the test would then find a second entry
        // after "before".
        steps.push_back("never");
    }
};

using testing::SceneFixture;

TEST(Routine, AWaitEndsOnTheFirstFrameAtOrAfterItsTime) {
    SceneFixture f;
    auto& r = f.scene->Root().AddChild("n").AddComponent<Recorder>();
    f.scene->Start();
    r.StartRoutine(r.Waits(0.5, 2));
    // 0.5 s at 60 fps: the 30th frame; a zero-length wait still waits a frame.
    f.Frames(29);
    EXPECT_TRUE(r.steps.empty());
    f.Frames(1);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0], "t=30");
    f.Frames(30);
    EXPECT_EQ(r.steps.back(), "t=60");

    // A second fixture has its own clock, so the first frame it runs is frame 1.
    SceneFixture g;
    auto& z = g.scene->Root().AddChild("n").AddComponent<Recorder>();
    g.scene->Start();
    z.StartRoutine(z.Waits(0.0, 1));
    EXPECT_TRUE(z.steps.empty());
    g.Frames(1);
    EXPECT_EQ(z.steps, (std::vector<std::string>{"t=1"}));
}

TEST(Routine, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    SceneFixture f;
    auto& r = f.scene->Root().AddChild("n").AddComponent<Recorder>();
    f.scene->Start();
    // At half speed 60 frames are 1 s of real time but 0.5 s of scaled time, so the scaled wait of
    // 1 s needs 120 frames.
    f.platform.clock.SetTimeScale(0.5f);
    r.StartRoutine(r.Waits(1.0, 1));
    r.StartRoutine(r.Realtime(1.0));
    f.Frames(60);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"real@60"}));
    f.Frames(60);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"real@60", "t=120"}));
}

TEST(Routine, StopAllEndsEveryRoutineOfTheComponentOnly) {
    SceneFixture f;
    auto& a = f.scene->Root().AddChild("a").AddComponent<Recorder>();
    auto& b = f.scene->Root().AddChild("b").AddComponent<Recorder>();
    f.scene->Start();
    a.StartRoutine(a.Waits(0.1, 5));
    a.StartRoutine(a.Waits(0.2, 5));
    b.StartRoutine(b.Waits(0.1, 1));
    a.StopAllRoutines();
    // 20 frames are about 0.33 s, longer than the first wait of each routine, so a's would have
    // logged by now had they survived.
    f.Frames(20);
    EXPECT_TRUE(a.steps.empty());
    EXPECT_EQ(b.steps.size(), 1u);
    EXPECT_EQ(f.scene->Routines().Count(&a), 0u);

    // A routine that stops its own component ends at its next wait.
    a.StartRoutine(a.StopsItself());
    f.Frames(3);
    EXPECT_EQ(a.steps, (std::vector<std::string>{"before"}));
}

TEST(Routine, ADestroyedOrHiddenComponentsRoutinesEnd) {
    SceneFixture f;
    Node& doomed = f.scene->Root().AddChild("doomed");
    auto& d = doomed.AddComponent<Recorder>();
    Node& hidden = f.scene->Root().AddChild("hidden");
    auto& h = hidden.AddComponent<Recorder>();
    f.scene->Start();
    d.StartRoutine(d.Waits(0.1, 100));
    h.StartRoutine(h.Waits(0.1, 100));
    // 7 frames hold one wait of 0.1 s (about 6 frames) but not two, so h has one entry when it is
    // hidden.
    f.Frames(7);
    EXPECT_EQ(h.steps.size(), 1u);
    hidden.SetActive(false);
    f.scene->Destroy(doomed);
    f.Frames(1);  // destroyed at the end of this frame
    EXPECT_EQ(f.scene->Routines().Count(), 0u);
    EXPECT_EQ(f.scene->Find("doomed"), nullptr);
    // Half a second more would add about five entries if h's routine were still running.
    f.Frames(30);
    EXPECT_EQ(h.steps.size(), 1u);
}

TEST(Routine, NestedRoutinesRunInlineWithoutGrowingTheStack) {
    SceneFixture f;
    auto& r = f.scene->Root().AddChild("n").AddComponent<Recorder>();
    f.scene->Start();
    r.StartRoutine(r.Outer(100000));
    // No frame has run yet: StartRoutine itself carries the routine to its end, since nothing in
    // it waits. That gives 100000 inner entries and one from Outer.
    ASSERT_EQ(r.steps.size(), 100001u);
    EXPECT_EQ(r.steps[0], "inner0");
    EXPECT_EQ(r.steps.back(), "outer done");
}

}  // namespace
}  // namespace cauldron
