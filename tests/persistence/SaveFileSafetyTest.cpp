#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "persistence/SaveNotice.h"
#include "platform/Label.h"

namespace cauldron::testing {
namespace {

const std::string kNotice = "Canvas/SaveNotice/Window";
// The harness's clock: 2026-12-23 12:00:00 UTC.
const std::string kKeptName = "save.gamesave.unreadable-20261223T120000Z";

std::string NoticeText(Workshop& w) {
    return w.h.Get<Label>(kNotice + "/Panel/Message").text;
}

bool Logged(Workshop& w, const std::string& part) {
    for (const std::string& line : w.h.Log()) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// A write that fails on the way leaves the file of the last good save, says so in the log, and
// the game plays on; the next save that can be written is.
TEST(AtomicSave, AFailedWriteLeavesTheOldFileAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& temp)> block;
        const char* logged;
    };
    const Case cases[] = {
        // Every byte written to /dev/full fails as on a full disk.
        {"full disk", [](const auto& temp) { std::filesystem::create_symlink("/dev/full", temp); },
         "No space left on device"},
        {"temporary file cannot be made",
         [](const auto& temp) { std::filesystem::create_directory(temp); }, "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workshop w;
        w.Buy({"Toad Eye"});
        const std::vector<std::uint8_t> good = FileBytes(w.SaveFile());
        ASSERT_FALSE(good.empty());
        const std::filesystem::path temp = w.SaveFile().string() + ".tmp";
        c.block(temp);

        w.h.ClearLog();
        w.Buy({"Bat Wing"});
        EXPECT_EQ(FileBytes(w.SaveFile()), good);
        EXPECT_TRUE(Logged(w, "Save not written")) << c.what;
        EXPECT_TRUE(Logged(w, c.logged));
        EXPECT_EQ(w.Ingredient("Bat Wing").Quantity, 1) << "the purchase stands";

        std::filesystem::remove_all(temp);
        w.Buy({"Troll Moss"});
        EXPECT_EQ(Decoded(w.SaveFile()).ItemsData->size(), 3u);
    }
}

// A crash between writing the temporary file and the rename leaves it behind; the save file
// beside it is whole, and that is what loads.
TEST(AtomicSave, ATemporaryFileLeftByACrashIsNotRead) {
    DataFolder folder;
    nrbf::Save save;
    save.ItemsData = {{5, "Toad Eye"}};
    WriteBytes(folder.SaveFile(), Encoded(save));
    WriteBytes(folder.SaveFile().string() + ".tmp", {0x00, 0x01, 0x00});
    Workshop w(folder.Run());
    EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, 5);
    EXPECT_TRUE(KeptFiles(folder.path).empty());
    ASSERT_TRUE(w.Manager().SaveGame(""));
    EXPECT_FALSE(std::filesystem::exists(folder.SaveFile().string() + ".tmp"));
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

TEST(UnreadableSave, IsKeptAsideAndANewGameBeginsWithANotice) {
    nrbf::Save real;
    real.ItemsData = {{5, "Toad Eye"}};
    real.PotioneData = {{"Swamp Tonic", 3, 55}};
    const std::vector<std::vector<std::uint8_t>> files = {
        {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'},
        Truncated(Encoded(real)),
    };
    for (const auto& bad : files) {
        SCOPED_TRACE(bad.size());
        DataFolder folder;
        WriteBytes(folder.SaveFile(), bad);
        Workshop w(folder.Run());

        EXPECT_EQ(KeptFiles(folder.path), std::vector<std::string>{kKeptName});
        EXPECT_EQ(FileBytes(folder.path / kKeptName), bad);
        EXPECT_TRUE(w.Ingredients().existingInventoryItems.empty());
        EXPECT_TRUE(w.Potions().existingPotions.empty());
        EXPECT_TRUE(Logged(w, "could not be read (byte ")) << "the log names where reading stopped";

        ASSERT_TRUE(w.h.Shown(kNotice));
        EXPECT_NE(NoticeText(w).find((folder.path / kKeptName).string()), std::string::npos)
            << NoticeText(w);
        w.h.Tap(kNotice + "/Panel/OK");
        EXPECT_FALSE(w.h.Shown(kNotice));

        // The next save starts a fresh file and leaves the kept one alone.
        w.Buy({"Bat Wing"});
        EXPECT_EQ(*Decoded(folder.SaveFile()).ItemsData,
                  (std::vector<nrbf::ItemsSaveData>{{1, "Bat Wing"}}));
        EXPECT_EQ(FileBytes(folder.path / kKeptName), bad);
    }
}

TEST(UnreadableSave, AnEarlierKeptFileIsNeverReplaced) {
    DataFolder folder;
    WriteBytes(folder.path / kKeptName, {'f', 'i', 'r', 's', 't'});
    WriteBytes(folder.SaveFile(), {'s', 'e', 'c', 'o', 'n', 'd'});
    Workshop w(folder.Run());
    EXPECT_EQ(KeptFiles(folder.path), (std::vector<std::string>{kKeptName, kKeptName + "-2"}));
    EXPECT_EQ(FileBytes(folder.path / kKeptName),
              (std::vector<std::uint8_t>{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(FileBytes(folder.path / (kKeptName + "-2")),
              (std::vector<std::uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'}));
}

// When the file can be neither read nor moved aside, the one copy of the player's progress
// would be gone with the first save: the run writes nothing, not even when it quits.
TEST(UnreadableSave, OneThatCannotBeMovedAsideIsNeverOverwritten) {
    DataFolder folder;
    const std::vector<std::uint8_t> bad = {'?', '?', '?'};
    WriteBytes(folder.SaveFile(), bad);
    // Every name the file could be kept under is taken.
    WriteBytes(folder.path / kKeptName, {});
    for (int n = 2; n < 1000; ++n)
        WriteBytes(folder.path / (kKeptName + "-" + std::to_string(n)), {});
    {
        Workshop w(folder.Run());
        EXPECT_TRUE(w.Manager().WritingHeldBack());
        ASSERT_TRUE(w.h.Shown(kNotice));
        EXPECT_NE(NoticeText(w).find("will not be saved"), std::string::npos) << NoticeText(w);
        w.Buy({"Toad Eye"});
        EXPECT_FALSE(w.Manager().SaveGame(""));
        EXPECT_EQ(FileBytes(folder.SaveFile()), bad);
    }
    EXPECT_EQ(FileBytes(folder.SaveFile()), bad) << "quitting must not write it either";
}

}  // namespace
}  // namespace cauldron::testing
