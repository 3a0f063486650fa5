// The saves of every release that changed the format, as that release wrote them
// (tests/persistence/saves/release-N/, one data folder each), must load in this build to the
// state they held: the wallet and the cauldron, the roster and each visitor's stage, and the
// six lists as the game would write them back. A change that cannot load one fails here.
//
// The corpus only ever grows. A release that changes what the save holds adds its own set with
// make_saves.py and writes their states once with CAULDRON_WRITE_SAVE_STATES=1; the states of
// earlier sets are never rewritten.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brewing/BoilingIngridients.h"
#include "core/Character.h"
#include "core/GameCurrency.h"
#include "nrbf/CanonicalText.h"
#include "persistence/PersistenceFixture.h"
#include "quests/CharacterScrollSelect.h"

namespace cauldron::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(CAULDRON_SOURCE_DIR) / "tests/persistence/saves";

template <typename T>
void WriteInto(const std::shared_ptr<SavedRecordList<T>>& from, std::optional<std::vector<T>>& to) {
    to.emplace();
    if (from != nullptr)
        from->Write(*to);
}

const char* StageName(Character::TaskStages stage) {
    switch (stage) {
        case Character::TaskStages::AtStart:
            return "AtStart";
        case Character::TaskStages::InProgress:
            return "InProgress";
        case Character::TaskStages::Finish:
            return "Finish";
        case Character::TaskStages::InReload:
            return "InReload";
    }
    return "?";
}

// What a run holds once it has started on a folder, as text.
std::string LoadedState(Harness& h) {
    const auto& wallet = h.Find<GameCurrency>();
    const auto& plates = h.Find<BoilingIngridients>();
    const auto& roster = h.Find<CharacterScrollSelect>();
    const auto& manager = h.Find<SaveLoadManager>();
    std::string text = "Coins=" + std::to_string(wallet.Coins) +
                       "\nBoilParts=" + std::to_string(wallet.BoilParts) +
                       "\nBoilLvlStage=" + plates.boilLvlStage + "\nRoster=";
    for (const Character* c : roster.discoveredCharacters)
        text += c->CharacterName + ";";
    text += "\n";
    for (const Character* c : roster.allCharacters)
        text += "Stage[" + c->CharacterName + "]=" + StageName(c->taskStages) + "\n";
    nrbf::Save save;
    WriteInto(manager.itemsCapSave, save.ItemsCapData);
    WriteInto(manager.achivementsSave, save.AchivementsData);
    WriteInto(manager.charactersSave, save.CharacterData);
    WriteInto(manager.itemsSave, save.ItemsData);
    WriteInto(manager.potionsSave, save.PotioneData);
    WriteInto(manager.recipesSave, save.PotioneInventoryData);
    return text + nrbf::CanonicalText::Print(save);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Starts a run on a copy of the folder and returns what it loaded; the fixture stays as it is.
std::string LoadedFrom(const fs::path& fixture) {
    DataFolder folder;
    fs::copy(fixture, folder.path, fs::copy_options::recursive);
    fs::remove(folder.path / "state.txt");
    Workshop w(folder.Run());
    EXPECT_FALSE(w.Manager().WritingHeldBack()) << fixture;
    EXPECT_TRUE(KeptFiles(folder.path).empty()) << fixture;
    return LoadedState(w.h);
}

std::vector<fs::path> Fixtures() {
    std::vector<fs::path> out;
    for (const auto& release : fs::directory_iterator(kCorpus)) {
        if (!release.is_directory())
            continue;
        for (const auto& fixture : fs::directory_iterator(release.path())) {
            if (fs::exists(fixture.path() / "save.gamesave"))
                out.push_back(fixture.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SaveCorpus, EveryReleasesSavesLoadToTheStateTheyHeld) {
    const bool rewrite = std::getenv("CAULDRON_WRITE_SAVE_STATES") != nullptr;
    const std::vector<fs::path> fixtures = Fixtures();
    ASSERT_GE(fixtures.size(), 5u);
    for (const fs::path& fixture : fixtures) {
        SCOPED_TRACE(fixture.string());
        const std::string loaded = LoadedFrom(fixture);
        if (rewrite && !fs::exists(fixture / "state.txt")) {
            std::ofstream(fixture / "state.txt", std::ios::binary) << loaded;
            continue;
        }
        EXPECT_EQ(loaded, ReadText(fixture / "state.txt"));
    }
}

// Thousands of potions are made by the benchmarks' own tool rather than stored: a new
// workshop's save with the potions of its formula (potion i: recipe i mod 5, price 10 + i mod
// 7, quality 1 + i mod 4), which must load to the new workshop's state with those potions.
TEST(SaveCorpus, ALargeInventoryLoadsWhole) {
    DataFolder made;
    const int n = 3000;
    const std::string command = "bash '" CAULDRON_SOURCE_DIR "/tools/many-potions-save.sh' '" +
                                std::string(CAULDRON_BINARY) + "' " + std::to_string(n) + " '" +
                                made.path.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string loaded = LoadedFrom(made.path);

    const std::string workshop = ReadText(kCorpus / "release-1/new-workshop/state.txt");
    const std::string names[] = {"Health Potion", "Sleeping Draught", "Swamp Tonic",
                                 "Fire Breath Elixir", "Owl's Sight"};
    std::string potions = "PotioneData.Count=" + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        const std::string at = "PotioneData[" + std::to_string(i) + "].";
        potions += at + "Name=\"" + names[i % 5] + "\"\n" + at +
                   "Price=" + std::to_string(10 + i % 7) + "\n" + at +
                   "QualityLvl=" + std::to_string(1 + i % 4) + "\n";
    }
    const std::string empty = "PotioneData.Count=0\n";
    const std::size_t at = workshop.find(empty);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(loaded, workshop.substr(0, at) + potions + workshop.substr(at + empty.size()));
}

}  // namespace
}  // namespace cauldron::testing
