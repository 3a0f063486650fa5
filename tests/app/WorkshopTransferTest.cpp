/*
 * Runs the workshop export and import on real folders under the system's temporary directory and
 * judges them by exit status, error text and the bytes left on disk. A test copies a stored
 * workshop into its own root, exports it to one archive file, imports that file or a spoilt one
 * into another folder, and compares snapshots of the files. Refusals expect status 1, a telling
 * phrase in the error and a target whose snapshot has not changed. The fixture keeps the last
 * error text, so it has to be checked before the next export or import replaces it.
 */
#include "app/WorkshopTransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "persistence/WorkshopArchive.h"
#include "platform/CommitJournal.h"
#include "platform/FolderLock.h"

namespace fs = std::filesystem;
using cauldron::CommitJournal;
using cauldron::WorkshopArchive;
using cauldron::WorkshopTransfer;

namespace {

// Read from the source tree, so tests work on copies and leave these folders as they are.
const fs::path kCorpus = fs::path(CAULDRON_SOURCE_DIR) / "tests/persistence/saves/release-1";

// Binary mode keeps line endings as they are on disk. A file that is missing or cannot be opened
// gives an empty string, not an error, so two missing files would compare equal.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are on disk before the next line reads them.
void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file of the workshop in a folder by name, to tell that nothing in it changed: the lock
// file is the folder's and holds nothing, and a journal that holds no commit is no part of it.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Read before the name is judged, because whether a journal counts depends on its content.
        const std::string bytes = Bytes(e.path());
        if (name == cauldron::FolderLock::kFileName ||
            (name == CommitJournal::kFileName && !CommitJournal::HoldsACommit(bytes)))
            continue;
        files[name] = bytes;
    }
    return files;
}

// Gives a test an empty root of its own and wraps the two commands, keeping their status and error
// text.
class WorkshopTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so two tests of this suite do not share a folder.
        root_ = fs::temp_directory_path() /
                ("cauldron-transfer-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that stopped before TearDown may have left.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A copy of one of the corpus's workshops.
    fs::path Workshop(const std::string& name, const std::string& as) {
        const fs::path folder = root_ / as;
        fs::create_directories(folder);
        for (const auto& e : fs::directory_iterator(kCorpus / name)) {
            // Left out of the copy, so Files does not count it as part of the workshop.
            if (e.path().filename() != "state.txt")
                fs::copy_file(e.path(), folder / e.path().filename());
        }
        return folder;
    }

    int Export(const fs::path& folder, const fs::path& file) {
        std::ostringstream out, err;
        const int status = WorkshopTransfer::RunExport(folder, file, out, err);
        errors_ = err.str();
        return status;
    }
    // Takes the file first and the folder second, the reverse of RunImport. Both are paths, so a
    // swapped pair would still compile.
    int Import(const fs::path& file, const fs::path& folder) {
        std::ostringstream out, err;
        const int status = WorkshopTransfer::RunImport(folder, file, out, err);
        errors_ = err.str();
        return status;
    }

    fs::path root_;
    std::string errors_;
};

TEST_F(WorkshopTransferTest, AnExportImportedIntoAFreshFolderHoldsTheSameFiles) {
    for (const char* name : {"new-workshop", "first-hour", "late-game", "visitors", "boiling"}) {
        SCOPED_TRACE(name);
        // The five workshops share one root, so their folders carry the workshop's name to stay
        // apart.
        const fs::path from = Workshop(name, std::string(name) + "-from");
        // Something on the plates in each, the corpus's own where it has some.
        if (!fs::exists(from / "cauldron.json"))
            Put(from / "cauldron.json",
                "{\"Plates\":[{\"Ingredient\":\"Toad Eye\",\"Slot\":0,\"Value\":20}],"
                "\"Version\":1}\n");
        const fs::path file = root_ / (std::string(name) + ".cauldron");
        ASSERT_EQ(Export(from, file), 0) << errors_;
        // Not created here: the import has to make the folder itself.
        const fs::path to = root_ / (std::string(name) + "-to");
        ASSERT_EQ(Import(file, to), 0) << errors_;
        // Whole maps are compared, so a file too many in the target fails just as a missing or
        // altered one does.
        EXPECT_EQ(Files(to), Files(from));
    }
}

// An import replaces the whole workshop: what lay on the old plates goes too, and a commit that
// a crash cut off in the old folder is never rolled forward over the new files at a later start.
TEST_F(WorkshopTransferTest, AnImportReplacesEverythingTheOldWorkshopHeld) {
    // Nothing lies on its plates: it has no cauldron.json.
    const fs::path from = Workshop("late-game", "from");
    // If this workshop gained plates, the check for an empty cauldron at the end would no longer
    // show that the old plates were cleared.
    ASSERT_FALSE(fs::exists(from / "cauldron.json"));
    const fs::path file = root_ / "w.cauldron";
    ASSERT_EQ(Export(from, file), 0) << errors_;
    const fs::path to = Workshop("boiling", "to");
    ASSERT_TRUE(fs::exists(to / "cauldron.json"));
    // The planted commit holds the old workshop's own settings and save. Rolled forward after the
    // import, it would put them back over the new ones.
    Put(to / CommitJournal::kFileName,
        CommitJournal::EncodeWithContents({{"prefs.json", Bytes(to / "prefs.json")},
                                           {"save.gamesave", Bytes(to / "save.gamesave")}}));
    ASSERT_EQ(Import(file, to), 0) << errors_;
    // The journal file may stay in the folder; what matters is that no commit is left in it.
    EXPECT_FALSE(CommitJournal::HoldsACommit(Bytes(to / CommitJournal::kFileName)));
    EXPECT_EQ(Bytes(to / "save.gamesave"), Bytes(from / "save.gamesave"));
    EXPECT_EQ(Bytes(to / "prefs.json"), Bytes(from / "prefs.json"));
    // The archive came from a workshop without this file, yet the target ends up with one that
    // lists no plates. The comparison is exact, down to the key order and the final newline.
    EXPECT_EQ(Bytes(to / "cauldron.json"), "{\"Plates\":[],\"Version\":1}\n");
}

// Whatever is wrong with the file, the import says so and the workshop keeps every byte.
TEST_F(WorkshopTransferTest, ABadFileIsRefusedAndNothingChanges) {
    const fs::path from = Workshop("first-hour", "from");
    const fs::path good = root_ / "good.cauldron";
    ASSERT_EQ(Export(from, good), 0) << errors_;
    const std::string bytes = Bytes(good);
    const std::string save = Bytes(from / "save.gamesave");
    const std::string prefs = Bytes(from / "prefs.json");
    // Encodes chosen entries as a proper archive, so these cases fail on what the entries hold and
    // not on a damaged container.
    const auto archive = [](std::vector<WorkshopArchive::Entry> entries) {
        return WorkshopArchive::Encode(entries);
    };
    struct Case {
        const char* what;
        std::string file;
        const char* said;
    };
    std::string flipped = bytes;
    // Flips a single bit in the middle byte. The length stays the same, so the size alone cannot
    // give the change away.
    flipped[flipped.size() / 2] ^= 0x20;
    std::string newerLayout = bytes;
    // The rest of the archive, its checksum included, stays as exported, yet the expected message
    // speaks of a newer version. The import therefore has to judge this byte before it complains
    // of a checksum.
    newerLayout[18] = 2;
    // The phrase in each row tells which check refused the file, so a refusal for another reason
    // fails the case. The entry named ../x would land outside the target folder if it were
    // written.
    const std::vector<Case> cases = {
        {"empty", "", "is not a Cauldron workshop"},
        {"a save file itself", save, "is not a Cauldron workshop"},
        {"cut short", bytes.substr(0, bytes.size() / 2), "checksum"},
        {"one byte changed", flipped, "checksum"},
        {"a newer layout", newerLayout, "newer version of Cauldron"},
        {"no save", archive({{"prefs.json", prefs}}), "holds no save.gamesave"},
        {"a file of its own",
         archive({{"save.gamesave", save}, {"prefs.json", prefs}, {"../x", "y"}}), "does not know"},
        {"a file twice",
         archive({{"save.gamesave", save}, {"prefs.json", prefs}, {"prefs.json", prefs}}), "twice"},
        {"a save that does not decode",
         archive({{"save.gamesave", save.substr(0, save.size() - 7)}, {"prefs.json", prefs}}),
         "save that cannot be read"},
        {"settings that do not parse", archive({{"save.gamesave", save}, {"prefs.json", "{"}}),
         "settings that cannot be read"},
        {"a newer release's workshop",
         archive({{"save.gamesave", save}, {"prefs.json", "{\"SaveRelease\": 99}"}}),
         "newer version of Cauldron"},
        {"a cauldron that is not an object",
         archive({{"save.gamesave", save}, {"prefs.json", prefs}, {"cauldron.json", "[1]"}}),
         "cauldron that cannot be read"},
    };
    const fs::path to = Workshop("late-game", "to");
    // Taken once for all the cases: since no refused import may change the folder, the same
    // snapshot holds throughout.
    const auto before = Files(to);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = root_ / "bad.cauldron";
        Put(file, c.file);
        EXPECT_EQ(Import(file, to), 1);
        EXPECT_NE(errors_.find(c.said), std::string::npos) << errors_;
        EXPECT_NE(errors_.find("is unchanged"), std::string::npos) << errors_;
        EXPECT_EQ(Files(to), before);
    }
    // Apart from the table, whose loop writes a file for each case.
    EXPECT_EQ(Import(root_ / "missing.cauldron", to), 1);
    EXPECT_NE(errors_.find("does not exist"), std::string::npos) << errors_;
    EXPECT_EQ(Files(to), before);
}

// A folder a newer release wrote is never written over, not even by an import.
TEST_F(WorkshopTransferTest, AnImportLeavesANewerReleasesWorkshopAlone) {
    const fs::path file = root_ / "w.cauldron";
    ASSERT_EQ(Export(Workshop("first-hour", "from"), file), 0) << errors_;
    const fs::path to = Workshop("late-game", "to");
    // The archive is a good one, so the refusal can come only from the release number in the
    // target's settings.
    Put(to / "prefs.json", "{\"Coins\": 900, \"SaveRelease\": 99}\n");
    const auto before = Files(to);
    EXPECT_EQ(Import(file, to), 1);
    EXPECT_NE(errors_.find("newer version"), std::string::npos) << errors_;
    EXPECT_EQ(Files(to), before);
}

// Neither waits for a game that has the workshop open, nor writes under it.
TEST_F(WorkshopTransferTest, NeitherRunsWhileTheGameHasTheWorkshopOpen) {
    const fs::path file = root_ / "w.cauldron";
    ASSERT_EQ(Export(Workshop("first-hour", "from"), file), 0) << errors_;
    const fs::path to = Workshop("late-game", "to");
    const auto before = Files(to);
    // Stands in for the running game. It holds the lock until the test body ends, which is before
    // TearDown removes the folder.
    const cauldron::FolderLock game(to);
    // Without the lock truly held, the refusals below would prove nothing.
    ASSERT_EQ(game.GetState(), cauldron::FolderLock::State::Held);
    EXPECT_EQ(Import(file, to), 1);
    EXPECT_NE(errors_.find("open in the game"), std::string::npos) << errors_;
    EXPECT_EQ(Files(to), before);
    // An export is refused as well, although it would only read the workshop.
    EXPECT_EQ(Export(to, root_ / "x.cauldron"), 1);
    EXPECT_NE(errors_.find("open in the game"), std::string::npos) << errors_;
    EXPECT_FALSE(fs::exists(root_ / "x.cauldron"));
}

TEST_F(WorkshopTransferTest, NothingIsExportedFromAFolderWithoutAReadableSave) {
    const fs::path empty = root_ / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(Export(empty, root_ / "a.cauldron"), 1);
    EXPECT_NE(errors_.find("no saved workshop"), std::string::npos) << errors_;
    const fs::path broken = Workshop("first-hour", "broken");
    // Here the save exists but does not decode, so the message differs from that for the empty
    // folder.
    Put(broken / "save.gamesave", "not a save");
    EXPECT_EQ(Export(broken, root_ / "b.cauldron"), 1);
    EXPECT_NE(errors_.find("save that cannot be read"), std::string::npos) << errors_;
    // A refused export must not leave an archive behind, not even an empty one.
    EXPECT_FALSE(fs::exists(root_ / "a.cauldron"));
    EXPECT_FALSE(fs::exists(root_ / "b.cauldron"));
}

}  // namespace
