#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "core/GameCurrency.h"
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

// A crash between writing the temporary file and the rename leaves it behind; the save file
// beside it is whole, that is what loads, and the leftover goes at the start.
TEST(AtomicSave, ATemporaryFileLeftByACrashIsNotRead) {
    DataFolder folder;
    nrbf::Save save;
    save.ItemsData = {{5, "Toad Eye"}};
    WriteBytes(folder.SaveFile(), Encoded(save));
    // Far above any process id the system hands out: the run that wrote it is gone.
    const std::filesystem::path left = folder.SaveFile().string() + ".tmp.99999999";
    WriteBytes(left, {0x00, 0x01, 0x00});
    Workshop w(folder.Run());
    EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, 5);
    EXPECT_TRUE(KeptFiles(folder.path).empty());
    EXPECT_FALSE(std::filesystem::exists(left));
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

// An unreadable save and an unreadable settings file at one start: one notice says both, the
// save's first, each with where its file was kept, and the panel grows to hold them.
TEST(UnreadableSave, AndUnreadableSettingsAreSaidInOneNotice) {
    DataFolder folder;
    WriteBytes(folder.SaveFile(), {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
    WriteBytes(folder.path / "prefs.json", {'{', '"', 'C'});
    Workshop w(folder.Run());
    ASSERT_TRUE(w.h.Shown(kNotice));
    const std::string text = NoticeText(w);
    const std::size_t save = text.find("Your saved game could not be read");
    const std::size_t settings = text.find("Your settings file could not be read");
    ASSERT_NE(save, std::string::npos) << text;
    ASSERT_NE(settings, std::string::npos) << text;
    EXPECT_LT(save, settings);
    EXPECT_NE(text.find("prefs.json.unreadable-"), std::string::npos) << text;
    EXPECT_GT(w.h.Find(kNotice + "/Panel")->rect.sizeDelta.y, 760.0f);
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
        EXPECT_FALSE(w.Save(""));
        EXPECT_EQ(FileBytes(folder.SaveFile()), bad);
    }
    EXPECT_EQ(FileBytes(folder.SaveFile()), bad) << "quitting must not write it either";
}

}  // namespace
}  // namespace cauldron::testing

namespace cauldron::testing {
namespace {

// The coins a reward paid live in the settings, beside a mark that it was taken; a save lost
// or unreadable (a new game begins, the coins stay) must not let the same reward be taken again.
TEST(UnreadableSave, DoesNotHandOutARewardTwice) {
    const std::string welcome =
        "Canvas/Achievements/Window/Panel/List/Content/Apprentice's Welcome";
    DataFolder folder;
    {
        Workshop w(folder.Run());
        w.h.Tap("Canvas/Menu/Achievements");
        w.h.Frames(60);
        w.h.Tap(welcome + "/Reward/Take");
        EXPECT_EQ(GameCurrency::Instance->Coins, 600);
    }
    for (const std::vector<std::uint8_t>& bad :
         {std::vector<std::uint8_t>{'n', 'o', 't'}, std::vector<std::uint8_t>{}}) {
        SCOPED_TRACE(bad.size());
        WriteBytes(folder.SaveFile(), bad);
        Workshop w(folder.Run());
        EXPECT_TRUE(w.h.Shown(kNotice)) << "a new game, and the player told why";
        w.h.Tap(kNotice + "/Panel/OK");
        EXPECT_EQ(GameCurrency::Instance->Coins, 600);
        w.h.Tap("Canvas/Menu/Achievements");
        w.h.Frames(60);
        ASSERT_TRUE(w.h.Shown(welcome + "/Reward"));
        EXPECT_FALSE(w.h.Shown(welcome + "/Reward/Take"));
        EXPECT_TRUE(w.h.Shown(welcome + "/Reward/Taken"));
    }
}

}  // namespace
}  // namespace cauldron::testing
