/*
 * Checks that progress reaches the save file when a run is left, whether by going to the
 * background, closing the window or restarting. Each case changes records in memory with no save
 * in between, triggers the exit through the harness, then decodes the file from disk. Log lines
 * serve as the save counter where the number of writes matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "PersistenceFixture.h"
#include "platform/InputEvent.h"
#include "platform/headless/HeadlessBackend.h"

namespace cauldron::testing {
namespace {

void Report(Workshop& w, InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    dynamic_cast<HeadlessBackend&>(w.h.Session().GetBackend()).Inject(e);
    w.h.Frames(1);
}

// A reveal of the discovery system is saved by nothing of its own: without a save on the way
// out it would be lost with the next quit.
TEST(Leaving, WhatChangedSinceTheLastSaveIsWrittenOnTheWayOut) {
    struct Case {
        const char* how;
        std::function<void(Workshop&)> leave;
        bool quits;
    };
    const Case cases[] = {
        {"to the background", [](Workshop& w) { Report(w, InputEvent::Kind::Background); }, false},
        {"window closed", [](Workshop& w) { Report(w, InputEvent::Kind::Quit); }, true},
        {"run ended", [](Workshop& w) { w.h.Restart(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        DataFolder folder;
        Workshop w(folder.Run());
        w.Buy({"Toad Eye"});
        // Set after the purchase, since buying writes the file itself; these two flags can get
        // there only through the save on leaving.
        w.Recipe("Swamp Tonic").IsOneIngridientDiscovered = true;
        w.Recipe("Swamp Tonic").SecondItemDiscovered = true;

        c.leave(w);
        EXPECT_EQ(w.h.Session().QuitRequested(), c.quits);
        const nrbf::Save save = Decoded(folder.SaveFile());
        const auto& recipes = *save.PotioneInventoryData;
        const auto tonic = std::find_if(recipes.begin(), recipes.end(),
                                        [](const auto& r) { return r.Name == "Swamp Tonic"; });
        ASSERT_NE(tonic, recipes.end());
        EXPECT_TRUE(tonic->OneIngridientDiscovered);
        EXPECT_TRUE(tonic->SecondItemDiscovered);
        // Never set above, so a save that marked the whole recipe as known would fail here.
        EXPECT_FALSE(tonic->FristItemDiscovered);
    }
}

TEST(Leaving, QuittingSavesOnceHoweverItIsAskedFor) {
    Workshop w;
    w.h.ClearLog();
    // One counted ingredient gives one "Saved cap" line per save, so a second save would make the
    // size 2.
    w.Prices().itemsBuyedTimes["Toad Eye"] = 2;
    Report(w, InputEvent::Kind::Quit);
    w.h.Session().RequestQuit();
    EXPECT_EQ(w.LogLinesEndingWith("Saved cap").size(), 1u);
}

}  // namespace
}  // namespace cauldron::testing
