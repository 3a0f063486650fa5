#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "brewing/CauldronKeeper.h"
#include "core/GameSettings.h"
#include "platform/CommitJournal.h"
#include "platform/FolderLock.h"

namespace cauldron::testing {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<std::uint8_t>> Contents(const fs::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = FileBytes(e.path());
    return files;
}

// Someone who can write into the data folder plants links, to files outside it, at every name
// the game reads or writes there: its files, the journal, the lock, the temporaries of the
// older predictable forms (this process's id among them) and the names unreadable files are
// kept under. The game plays, saves, quits and starts again; nothing outside changes, and the
// game's files end up as files of its own.
TEST(PlantedLinks, NothingIsReadOrWrittenThroughThem) {
    DataFolder folder;
    DataFolder outside;
    std::vector<std::string> names;
    for (const std::string file :
         {"save.gamesave", "prefs.json", GameSettings::kFileName, CauldronKeeper::kFileName,
          CommitJournal::kFileName, FolderLock::kFileName}) {
        names.push_back(file);
        names.push_back(file + ".tmp");
        names.push_back(file + ".tmp." + std::to_string(::getpid()));
        // The harness's clock: the name an unreadable file is first kept under.
        names.push_back(file + ".unreadable-20261223T120000Z");
    }
    for (const std::string& name : names) {
        WriteBytes(outside.path / name, {'v', 'i', 'c', 't', 'i', 'm'});
        fs::create_symlink(outside.path / name, folder.path / name);
    }
    const auto before = Contents(outside.path);
    {
        Workshop w(folder.Run());
        w.Buy({"Toad Eye", "Bat Wing", "Troll Moss"});
        // On a plate: the plates' own file is written too.
        w.SendToCauldron("Troll Moss");
        w.h.Find<GameSettings>().SetRelaxedBubbles(true);
        w.h.Frames(1);
    }
    Workshop again(folder.Run());
    EXPECT_EQ(again.Ingredient("Toad Eye").Quantity, 1);
    EXPECT_EQ(again.Ingredient("Bat Wing").Quantity, 1);
    EXPECT_TRUE(again.h.Find<GameSettings>().relaxedBubbles);
    EXPECT_EQ(Contents(outside.path), before);
    for (const std::string file : {"save.gamesave", "prefs.json", GameSettings::kFileName,
                                   CauldronKeeper::kFileName, FolderLock::kFileName}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path / file))) << file;
    }
}

}  // namespace
}  // namespace cauldron::testing
