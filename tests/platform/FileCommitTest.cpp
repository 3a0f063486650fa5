#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CommitJournal.h"
#include "platform/Crc32c.h"
#include "platform/FileCommit.h"
#include "platform/FileFaults.h"

namespace cauldron {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("cauldron-commit-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<CommitJournal::Entry> kEntries = {
    {"prefs.json", "{\"Coins\": 480}\n"},
    {"save.gamesave", std::string("\0\1\2 binary \xff", 13)},
    {"empty", ""},
};

const std::vector<CommitJournal::Intent> kIntents = {
    {"prefs.json", "prefs.json.tmp.12.0123456789abcdef", 15, 0x01020304u},
    {"save.gamesave", "save.gamesave.tmp.12.fedcba9876543210", 1u << 20, 0xfffffffeu},
};

// The journal as written now, and as earlier versions of the game wrote it (the contents
// inside), which a start still finishes.
std::vector<std::pair<const char*, std::string>> Journals() {
    return {{"version 2", CommitJournal::Encode(kIntents)},
            {"version 1", CommitJournal::EncodeWithContents(kEntries)}};
}

// The same record with another version number, its checksum made right again.
std::string WithVersion(std::string journal, std::uint32_t version) {
    for (int i = 0; i < 4; ++i)
        journal[16 + i] = static_cast<char>((version >> (8 * i)) & 0xFFu);
    journal.resize(journal.size() - 4);
    const std::uint32_t sum = CommitJournal::Checksum(journal);
    for (int i = 0; i < 4; ++i)
        journal.push_back(static_cast<char>((sum >> (8 * i)) & 0xFFu));
    return journal;
}

TEST(Crc32c, MatchesTheKnownValueAndTheTable) {
    EXPECT_EQ(Crc32c::Of("123456789"), 0xE3069283u);
    EXPECT_EQ(Crc32c::OfPortable("123456789"), 0xE3069283u);
    std::string bytes;
    for (int n = 0; n < 300; ++n) {
        EXPECT_EQ(Crc32c::Of(bytes), Crc32c::OfPortable(bytes)) << n;
        bytes.push_back(static_cast<char>(n * 37 + 11));
    }
}

// Whatever point a crash cuts the journal at, and whatever byte goes bad, the record is refused
// rather than half applied.
TEST(CommitJournal, OnlyAWholeRecordDecodes) {
    for (const auto& [what, whole] : Journals()) {
        SCOPED_TRACE(what);
        std::string error;
        auto decoded = CommitJournal::Decode(whole, error);
        ASSERT_TRUE(decoded) << error;
        if (decoded->version == 2) {
            ASSERT_EQ(decoded->intents.size(), kIntents.size());
            for (std::size_t i = 0; i < kIntents.size(); ++i) {
                EXPECT_EQ(decoded->intents[i].name, kIntents[i].name);
                EXPECT_EQ(decoded->intents[i].temporary, kIntents[i].temporary);
                EXPECT_EQ(decoded->intents[i].size, kIntents[i].size);
                EXPECT_EQ(decoded->intents[i].checksum, kIntents[i].checksum);
            }
        } else {
            ASSERT_EQ(decoded->entries.size(), kEntries.size());
            for (std::size_t i = 0; i < kEntries.size(); ++i) {
                EXPECT_EQ(decoded->entries[i].name, kEntries[i].name);
                EXPECT_EQ(decoded->entries[i].bytes, kEntries[i].bytes);
            }
        }
        for (std::size_t cut = 0; cut < whole.size(); ++cut)
            EXPECT_FALSE(CommitJournal::Decode(whole.substr(0, cut), error)) << "cut at " << cut;
        for (std::size_t at = 0; at < whole.size(); ++at) {
            std::string bad = whole;
            bad[at] = static_cast<char>(bad[at] ^ 0x20);
            EXPECT_FALSE(CommitJournal::Decode(bad, error)) << "byte " << at;
        }
        // A record of version 2 is written in place over a longer one, whose tail it leaves:
        // its own length says where it ends.
        EXPECT_EQ(CommitJournal::Decode(whole + "tail", error).has_value(),
                  std::string(what) == "version 2");
    }
}

// A journal names the files it replaces; one that names anything outside its folder, or a
// temporary that is not one of the file's own, is refused even with a right checksum, so a
// planted journal can neither write elsewhere nor rename one of the folder's files over
// another.
TEST(CommitJournal, NamesOutsideTheFolderAreRefused) {
    for (const char* name : {"", ".", "..", "../prefs.json", "a/b", "/etc/passwd", "a\\b"}) {
        std::string error;
        EXPECT_FALSE(CommitJournal::Decode(CommitJournal::EncodeWithContents({{name, "x"}}), error))
            << name;
        EXPECT_NE(error.find("not a file of this folder"), std::string::npos) << error;
        EXPECT_FALSE(CommitJournal::Decode(
            CommitJournal::Encode({{name, std::string(name) + ".tmp.1", 1, 0}}), error))
            << name;
    }
    for (const char* temp : {"", "..", "../prefs.json.tmp.1", "prefs.json.tmp.1/x", "save.gamesave",
                             "save.gamesave.tmp.1", "prefs.json.tmp"}) {
        std::string error;
        EXPECT_FALSE(
            CommitJournal::Decode(CommitJournal::Encode({{"prefs.json", temp, 1, 0}}), error))
            << temp;
        EXPECT_NE(error.find("not a file of this folder"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(CommitJournal::Decode(
        CommitJournal::EncodeWithContents({{std::string("a\0b", 3), "x"}}), error));
}

// The journal of a commit cut off after it was flushed: one file may already be renamed, the
// other still in its temporary. Whole, the start finishes it; torn, it was cut off before any
// file was touched, and the files are the old ones.
TEST(FileCommitRecovery, AWholeJournalIsRolledForwardAndATornOneIgnored) {
    struct Case {
        const char* what;
        int version;
        bool torn;
    };
    for (const Case c : {Case{"whole", 2, false}, Case{"torn", 2, true},
                         Case{"whole, of an earlier version", 1, false},
                         Case{"torn, of an earlier version", 1, true}}) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshFolder("recover");
        WriteAll(dir / "prefs.json", "old prefs");
        WriteAll(dir / "save.gamesave", "old save");
        const std::string prefsTemp = "prefs.json.tmp.99999999.0123456789abcdef";
        const std::string saveTemp = "save.gamesave.tmp.99999999.0123456789abcdef";
        std::string journal;
        if (c.version == 2) {
            WriteAll(dir / prefsTemp, "new prefs");
            WriteAll(dir / saveTemp, "new save");
            journal =
                CommitJournal::Encode({{"prefs.json", prefsTemp, 9, Crc32c::Of("new prefs")},
                                       {"save.gamesave", saveTemp, 8, Crc32c::Of("new save")}});
        } else {
            journal = CommitJournal::EncodeWithContents(
                {{"prefs.json", "new prefs"}, {"save.gamesave", "new save"}});
        }
        if (c.torn)
            journal.resize(journal.size() - 3);
        WriteAll(dir / CommitJournal::kFileName, journal);
        // A crash mid-commit may already have replaced one of them.
        if (!c.torn && c.version == 2)
            fs::rename(dir / prefsTemp, dir / "prefs.json");
        else if (!c.torn)
            WriteAll(dir / "prefs.json", "new prefs");

        DebugLog log;
        const auto result = FileCommit::Recover(dir, &log);
        EXPECT_EQ(result,
                  c.torn ? FileCommit::Recovery::TornIgnored : FileCommit::Recovery::RolledForward);
        const std::string age = c.torn ? "old" : "new";
        EXPECT_EQ(ReadAll(dir / "prefs.json"), age + " prefs");
        EXPECT_EQ(ReadAll(dir / "save.gamesave"), age + " save");
        EXPECT_EQ(Names(dir), (std::vector<std::string>{"prefs.json", "save.gamesave"}));
        EXPECT_EQ(FileCommit::Recover(dir, &log), FileCommit::Recovery::Clean);
        fs::remove_all(dir);
    }
}

// A temporary that does not hold what the journal says (a disk that lied, a hand that changed
// it) is renamed over nothing: no half of that commit is applied.
TEST(FileCommitRecovery, ATemporaryThatDiffersFromItsJournalIsNotApplied) {
    const fs::path dir = FreshFolder("differs");
    WriteAll(dir / "prefs.json", "old prefs");
    WriteAll(dir / "save.gamesave", "old save");
    const std::string prefsTemp = "prefs.json.tmp.99999999.0123456789abcdef";
    const std::string saveTemp = "save.gamesave.tmp.99999999.0123456789abcdef";
    WriteAll(dir / prefsTemp, "new prefs");
    WriteAll(dir / saveTemp, "new sAve");
    WriteAll(dir / CommitJournal::kFileName,
             CommitJournal::Encode({{"prefs.json", prefsTemp, 9, Crc32c::Of("new prefs")},
                                    {"save.gamesave", saveTemp, 8, Crc32c::Of("new save")}}));
    EXPECT_EQ(FileCommit::Recover(dir, nullptr), FileCommit::Recovery::Failed);
    EXPECT_EQ(ReadAll(dir / "prefs.json"), "old prefs");
    EXPECT_EQ(ReadAll(dir / "save.gamesave"), "old save");
    fs::remove_all(dir);
}

// A journal of a version this game does not know (a newer game's, or one from a disk that
// went back in time) is neither applied nor thrown away as if torn: it is kept aside, said,
// and the files are read as they are.
TEST(FileCommitRecovery, AJournalOfAnUnknownVersionIsKeptAside) {
    const fs::path dir = FreshFolder("unknown");
    WriteAll(dir / "prefs.json", "old prefs");
    const std::string journal = WithVersion(
        CommitJournal::Encode({{"prefs.json", "prefs.json.tmp.1.0123456789abcdef", 1, 0}}), 3);
    WriteAll(dir / CommitJournal::kFileName, journal);
    DebugLog log;
    EXPECT_EQ(FileCommit::Recover(dir, &log), FileCommit::Recovery::KeptAside);
    EXPECT_EQ(ReadAll(dir / "prefs.json"), "old prefs");
    const std::vector<std::string> names = Names(dir);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with("commit.journal.unreadable-")) << names[0];
    EXPECT_EQ(ReadAll(dir / names[0]), journal);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("version 3 is not known"), std::string::npos) << log.Lines()[0];
    fs::remove_all(dir);
}

// Temporary files of a run that was killed go at the next start; those of a program still
// writing (the save tool beside the game) stay. A link at a temporary's name is never one of
// ours, whoever's process id it bears: it goes, and what it points at stays as it was.
TEST(FileCommitRecovery, RemovesOnlyTheTemporariesOfProcessesThatAreGone) {
    const fs::path dir = FreshFolder("stale");
    const fs::path outside = FreshFolder("stale-outside");
    WriteAll(outside / "victim", "victim");
    WriteAll(dir / "save.gamesave", "save");
    const std::string live = AtomicFile::TemporaryPath(dir / "save.gamesave").filename().string();
    const std::string prefix = "save.gamesave.tmp." + std::to_string(::getpid()) + ".";
    ASSERT_TRUE(live.starts_with(prefix)) << live;
    EXPECT_EQ(live.size(), prefix.size() + 16);
    EXPECT_NE(AtomicFile::TemporaryPath(dir / "save.gamesave").filename().string(), live)
        << "a name nobody can guess is a new one each time";
    WriteAll(dir / live, "being written");
    // Far above any process id the system hands out.
    WriteAll(dir / "save.gamesave.tmp.99999999", "left by a crash");
    WriteAll(dir / "save.gamesave.tmp.99999999.0123456789abcdef", "left by a crash");
    WriteAll(dir / "prefs.json.tmp", "older form");
    WriteAll(dir / "notes.tmp.x", "not ours");
    fs::create_symlink(outside / "victim", dir / ("prefs.json.tmp." + std::to_string(::getpid())));
    fs::create_symlink(outside / "victim", dir / (prefix + "fedcba9876543210"));
    FileCommit::Recover(dir, nullptr);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"notes.tmp.x", "save.gamesave", live}));
    EXPECT_EQ(ReadAll(outside / "victim"), "victim");
    fs::remove_all(dir);
    fs::remove_all(outside);
}

// Every step of a commit failing in every way a disk can: the files stay what they were (as
// the next start sees them), the commit says it failed and why, and the next commit that can
// write brings both files up to date.
TEST(FileCommit, AFaultAnywhereKeepsTheOldFilesAndTheNextCommitCatchesUp) {
    const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close,
                              FileStep::Rename};
    const char* const targets[] = {CommitJournal::kFileName, "prefs.json", "save.gamesave"};
    const int errors[] = {ENOSPC, EIO, EROFS};
    for (const FileStep step : steps) {
        for (const char* target : targets) {
            for (const int code : errors) {
                SCOPED_TRACE(std::string(target) + " step " +
                             std::to_string(static_cast<int>(step)) + " errno " +
                             std::to_string(code));
                const fs::path dir = FreshFolder("fault");
                WriteAll(dir / "prefs.json", "prefs 1");
                WriteAll(dir / "save.gamesave", "save 1");
                DebugLog log;
                FileCommit commit(dir, &log);
                commit.Stage(dir / "prefs.json", "prefs 2");
                commit.Stage("save.gamesave", "save 2");
                bool failed;
                bool fired = false;
                {
                    FileFaults::Scope fault([&](FileStep s, const fs::path& file) {
                        if (s != step || !file.filename().string().starts_with(target))
                            return 0;
                        fired = true;
                        return code;
                    });
                    failed = !commit.Commit();
                }
                // The journal is written in place: it has no rename of its own.
                ASSERT_EQ(failed, fired);
                if (!fired) {
                    fs::remove_all(dir);
                    continue;
                }
                EXPECT_TRUE(commit.Failing());
                EXPECT_EQ(commit.LastError().code, code);
                EXPECT_TRUE(commit.HasPending());
                ASSERT_FALSE(log.Lines().empty());
                EXPECT_NE(log.Lines().back().find("Progress not saved"), std::string::npos);

                // What a start after this moment would read.
                const fs::path copy = dir.string() + "-restart";
                fs::remove_all(copy);
                fs::copy(dir, copy);
                FileCommit::Recover(copy, nullptr);
                const std::string prefs = ReadAll(copy / "prefs.json");
                const std::string save = ReadAll(copy / "save.gamesave");
                EXPECT_TRUE((prefs == "prefs 1" && save == "save 1") ||
                            (prefs == "prefs 2" && save == "save 2"))
                    << prefs << " / " << save;
                fs::remove_all(copy);

                // A later action changes the settings again; both go out with it.
                commit.Stage("prefs.json", "prefs 3");
                EXPECT_TRUE(commit.Commit());
                EXPECT_FALSE(commit.Failing());
                EXPECT_EQ(ReadAll(dir / "prefs.json"), "prefs 3");
                EXPECT_EQ(ReadAll(dir / "save.gamesave"), "save 2");
                // No temporary is left, and the journal is empty, ready for the next commit.
                EXPECT_EQ(Names(dir), (std::vector<std::string>{CommitJournal::kFileName,
                                                                "prefs.json", "save.gamesave"}));
                EXPECT_FALSE(CommitJournal::HoldsACommit(ReadAll(dir / CommitJournal::kFileName)));
                fs::remove_all(dir);
            }
        }
    }
}

// A journal that could not be removed must not roll older contents over a later commit of a
// single file.
TEST(FileCommit, AJournalLeftOnDiskIsReplacedByTheNextCommit) {
    const fs::path dir = FreshFolder("left");
    WriteAll(dir / CommitJournal::kFileName,
             CommitJournal::EncodeWithContents(
                 {{"prefs.json", "prefs 1"}, {"save.gamesave", "save 1"}}));
    WriteAll(dir / "prefs.json", "prefs 1");
    WriteAll(dir / "save.gamesave", "save 1");
    FileCommit commit(dir, nullptr);
    commit.Stage("prefs.json", "prefs 2");
    ASSERT_TRUE(commit.Commit());
    FileCommit::Recover(dir, nullptr);
    EXPECT_EQ(ReadAll(dir / "prefs.json"), "prefs 2");
    EXPECT_EQ(ReadAll(dir / "save.gamesave"), "save 1");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cauldron
