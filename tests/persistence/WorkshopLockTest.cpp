#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "persistence/WorkshopLockedNotice.h"
#include "platform/FolderLock.h"
#include "platform/Label.h"

namespace cauldron::testing {
namespace {

namespace fs = std::filesystem;

const std::string kLocked = "Canvas/WorkshopLocked/Window";

std::map<std::string, std::vector<std::uint8_t>> Contents(const fs::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = FileBytes(e.path());
    return files;
}

// The game holds its folder for as long as it runs, and lets go when it ends.
TEST(WorkshopLock, IsHeldWhileTheGameRuns) {
    DataFolder folder;
    {
        Workshop w(folder.Run());
        EXPECT_FALSE(w.h.Session().LockedOut());
        EXPECT_EQ(FolderLock(folder.path).GetState(), FolderLock::State::HeldElsewhere);
    }
    EXPECT_EQ(FolderLock(folder.path).GetState(), FolderLock::State::Held);
}

// A second copy on a workshop that is open elsewhere: it says so, offers to quit, and neither
// reads nor writes the files (not even an unreadable save, which a start would move aside, or
// the launch count). Ending it ends nothing of the first.
TEST(WorkshopLock, ASecondCopySaysSoAndWritesNothing) {
    DataFolder folder;
    {
        Workshop first(folder.Run());
        first.Buy({"Toad Eye"});
    }
    WriteBytes(folder.path / "save.gamesave.tmp.99999999", {1, 2, 3});
    const FolderLock holder(folder.path);
    ASSERT_EQ(holder.GetState(), FolderLock::State::Held);
    const auto before = Contents(folder.path);
    {
        Workshop second(folder.Run());
        EXPECT_TRUE(second.h.Session().LockedOut());
        ASSERT_TRUE(second.h.Shown(kLocked));
        EXPECT_EQ(second.h.Get<Label>(kLocked + "/Panel/Message").text,
                  WorkshopLockedNotice::kText);
        EXPECT_FALSE(second.h.Shown("Canvas/Menu/Shop")) << "no game to play behind it";
        second.h.Frames(30);
        second.h.Tap(kLocked + "/Panel/Quit");
        EXPECT_TRUE(second.h.Session().QuitRequested());
    }
    EXPECT_EQ(Contents(folder.path), before);
}

}  // namespace
}  // namespace cauldron::testing
