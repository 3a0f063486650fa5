#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "PersistenceFixture.h"
#include "core/GameCurrency.h"
#include "persistence/UnsavedProgressNotice.h"
#include "platform/CommitJournal.h"
#include "platform/FileFaults.h"
#include "platform/Label.h"

namespace cauldron::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBanner = "Canvas/UnsavedProgress/Window";

// The coins in the settings file and the owned ingredients in the save file, as the next
// start would find them.
struct OnDisk {
    int coins = 0;
    std::vector<nrbf::ItemsSaveData> items;
    bool operator==(const OnDisk&) const = default;
};

void PrintTo(const OnDisk& d, std::ostream* out) {
    *out << d.coins << " coins, " << d.items.size() << " kinds of ingredient";
}

OnDisk Read(const fs::path& folder) {
    OnDisk out;
    std::ifstream in(folder / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    out.coins = nlohmann::json::parse(text.str()).value("Coins", 500);
    out.items = *Decoded(folder / "save.gamesave").ItemsData;
    return out;
}

// What a start right now would see: the folder copied aside and started on.
OnDisk AfterRestart(const fs::path& folder) {
    const fs::path copy = folder.string() + "-restart";
    fs::remove_all(copy);
    fs::copy(folder, copy);
    OnDisk seen;
    {
        Harness::Options options;
        options.dataFolder = copy;
        Workshop w(options);
        seen = Read(copy);
    }
    fs::remove_all(copy);
    return seen;
}

// A purchase while the disk refuses one step of the commit: the game goes on with the purchase,
// the player is told, the files as the next start sees them are the old ones together, and the
// next purchase that can be written brings both files up to date.
TEST(WriteFaults, ThePlayerIsToldAndNothingIsLostOrTorn) {
    struct Case {
        const char* what;
        FileStep step;
        const char* file;  // the start of the name of the file that fails
        int code;
        const char* told;
    };
    const Case cases[] = {
        {"full disk writing the journal", FileStep::Write, "commit.journal", ENOSPC,
         "the disk is full"},
        {"full disk writing the save", FileStep::Write, "save.gamesave", ENOSPC,
         "the disk is full"},
        {"disk error flushing the settings", FileStep::Flush, "prefs.json", EIO,
         "the disk reported an error"},
        {"disk error closing the save", FileStep::Close, "save.gamesave", EIO,
         "the disk reported an error"},
        {"read-only folder", FileStep::Create, "", EROFS, "cannot be written to"},
        {"read-only folder at the last rename", FileStep::Rename, "save.gamesave", EROFS,
         "cannot be written to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder folder;
        Workshop w(folder.Run());
        w.Buy({"Toad Eye"});
        const OnDisk before = Read(folder.path);
        ASSERT_EQ(before.items.size(), 1u);
        const FileFaults::Rule rule = [&](FileStep step, const fs::path& file) {
            return step == c.step && file.filename().string().starts_with(c.file) ? c.code : 0;
        };
        {
            FileFaults::Scope fault(rule);
            w.Buy({"Bat Wing"});
            EXPECT_EQ(w.Ingredient("Bat Wing").Quantity, 1) << "the purchase stands";
            w.h.Frames(1);
            ASSERT_TRUE(w.h.Shown(kBanner));
            const std::string text = w.h.Get<Label>(kBanner + "/Message").text;
            EXPECT_NE(text.find("not being saved"), std::string::npos) << text;
            EXPECT_NE(text.find(c.told), std::string::npos) << text;
            // Before the purchase, or (a journal rolled forward) after it: never half of it.
            // (The disk is whole again by the next start.)
            FileFaults::Clear();
            const OnDisk seen = AfterRestart(folder.path);
            FileFaults::Set(rule);
            if (!(seen == before)) {
                EXPECT_EQ(seen.coins, GameCurrency::Instance->Coins);
                EXPECT_EQ(seen.items.size(), 2u);
            }

            // Closed, it stays closed for a while as the same run of failures goes on, and
            // opens again a minute after if a move went unsaved meanwhile: nobody plays on for
            // long believing their progress kept.
            w.h.Tap(kBanner + "/OK");
            w.h.Frames(static_cast<int>(UnsavedProgressNotice::kRemindAfter * 60));
            EXPECT_FALSE(w.h.Shown(kBanner)) << "nothing went unsaved since it was closed";
            w.Buy({"Troll Moss"});
            w.h.Frames(1);
            EXPECT_TRUE(w.h.Shown(kBanner));
            w.h.Tap(kBanner + "/OK");
            w.Buy({"Bat Wing"});
            w.h.Frames(static_cast<int>(UnsavedProgressNotice::kRemindAfter * 60) - 10);
            EXPECT_FALSE(w.h.Shown(kBanner));
            w.h.Frames(20);
            EXPECT_TRUE(w.h.Shown(kBanner));
            w.h.Tap(kBanner + "/OK");
        }
        w.Buy({"Toad Eye"});
        w.h.Frames(1);
        EXPECT_FALSE(w.h.Shown(kBanner));
        const OnDisk after = Read(folder.path);
        EXPECT_EQ(after.coins, GameCurrency::Instance->Coins);
        EXPECT_EQ(after.items.size(), 3u);
        EXPECT_EQ(AfterRestart(folder.path), after);
    }
}

// A failure that nothing retries before the player quits is tried once more on the way out,
// and a new failure after a success opens the banner again.
TEST(WriteFaults, QuittingTriesAgainAndANewFailureIsToldAgain) {
    DataFolder folder;
    int coins = 0;
    {
        Workshop w(folder.Run());
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            FileFaults::Scope full([](FileStep step, const fs::path&) {
                return step == FileStep::Write ? ENOSPC : 0;
            });
            w.Buy({"Bat Wing"});
            w.h.Frames(1);
            EXPECT_TRUE(w.h.Shown(kBanner));
            if (round == 0) {
                FileFaults::Clear();
                w.Buy({"Toad Eye"});
                w.h.Frames(1);
                EXPECT_FALSE(w.h.Shown(kBanner));
            }
        }
        FileFaults::Clear();
        coins = GameCurrency::Instance->Coins;
    }
    const OnDisk left = Read(folder.path);
    EXPECT_EQ(left.coins, coins);
    EXPECT_EQ(left.items, (std::vector<nrbf::ItemsSaveData>{{2, "Bat Wing"}, {1, "Toad Eye"}}));
}

}  // namespace
}  // namespace cauldron::testing

namespace cauldron::testing {
namespace {

// A save cut off after its journal was written, and a disk still full at the next start: the
// journal cannot be rolled forward, yet the run must not start from the files, which may hold
// half of it (the coins paid, the ingredient not yet saved).
TEST(WriteFaults, AJournalTheDiskWillNotTakeYetIsWhatTheRunStartsFrom) {
    DataFolder folder;
    { std::ofstream(folder.path / "prefs.json") << "{\"Coins\": 480}\n"; }
    nrbf::Save before;
    before.ItemsData = std::vector<nrbf::ItemsSaveData>{};
    nrbf::Save after;
    after.ItemsData = std::vector<nrbf::ItemsSaveData>{{1, "Toad Eye"}};
    WriteBytes(folder.SaveFile(), Encoded(before));
    const std::vector<std::uint8_t> afterBytes = Encoded(after);
    WriteBytes(folder.path / CommitJournal::kFileName, [&] {
        // As an earlier version of the game wrote it, with the contents: putting them in place
        // needs room on the disk.
        const std::string journal = CommitJournal::EncodeWithContents(
            {{"prefs.json", "{\"Coins\": 480}\n"},
             {"save.gamesave", std::string(afterBytes.begin(), afterBytes.end())}});
        return std::vector<std::uint8_t>(journal.begin(), journal.end());
    }());
    {
        FileFaults::Scope full(
            [](FileStep step, const fs::path&) { return step == FileStep::Write ? ENOSPC : 0; });
        Workshop w(folder.Run());
        EXPECT_EQ(GameCurrency::Instance->Coins, 480);
        EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, 1) << "the journal's save, not the file's";
        w.h.Frames(1);
        EXPECT_TRUE(w.h.Shown(kBanner));
        // Quitting tries once more, and by then the disk has room.
        FileFaults::Clear();
    }
    // Nothing is left for a start to finish.
    EXPECT_FALSE(CommitJournal::HoldsACommit([&] {
        const auto bytes = FileBytes(folder.path / CommitJournal::kFileName);
        return std::string(bytes.begin(), bytes.end());
    }()));
    const OnDisk left = Read(folder.path);
    EXPECT_EQ(left.coins, 480);
    EXPECT_EQ(left.items, (std::vector<nrbf::ItemsSaveData>{{1, "Toad Eye"}}));
}

}  // namespace
}  // namespace cauldron::testing
