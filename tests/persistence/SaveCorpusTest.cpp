// The saves of every release that changed the format, as that release wrote them
// (tests/persistence/saves/release-N/, one data folder each), must load in this build to the
// state they held: the wallet and the cauldron, the roster and each visitor's stage, and the
// six lists as the game would write them back. A change that cannot load one fails here; a
// release that adds content (whose lines an older state lacks) does not.
//
// The corpus only ever grows. A release that changes what the save holds adds its own set with
// make_saves.py and writes their states once with CAULDRON_WRITE_SAVE_STATES=1; the states of
// earlier sets are never rewritten.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brewing/BoilingIngridients.h"
#include "brewing/CauldronKeeper.h"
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

std::string Text(const std::optional<std::string>& text) {
    if (!text)
        return "null";
    std::string out;
    nrbf::CanonicalText::AppendQuoted(out, *text);
    return out;
}

const char* Flag(bool value) {
    return value ? "true" : "false";
}

// A JSON value as one line a leaf ("Cauldron.Plates[0].Ingredient=\"Toad Eye\""), so that a
// key added to the file later adds lines and changes none.
void Flatten(const std::string& at, const nlohmann::json& value, std::string& out) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            Flatten(at + "." + key, item, out);
    } else if (value.is_array()) {
        out += at + ".Count=" + std::to_string(value.size()) + "\n";
        for (std::size_t i = 0; i < value.size(); ++i)
            Flatten(at + "[" + std::to_string(i) + "]", value[i], out);
    } else {
        out += at + "=" + value.dump() + "\n";
    }
}

// What a run holds once it has started on a folder, one fact a line: what lies on the plates
// and boils, the wallet and the cauldron's level, the roster, then every character, achievement and
// recipe by its name, and the lists only a save fills (ingredients owned, potions owned, purchase
// counts) in their order.
std::string LoadedState(Harness& h) {
    const auto& wallet = h.Find<GameCurrency>();
    const auto& plates = h.Find<BoilingIngridients>();
    const auto& roster = h.Find<CharacterScrollSelect>();
    const auto& manager = h.Find<SaveLoadManager>();
    const auto& cauldron = h.Find<CauldronKeeper>();
    std::string text;
    Flatten("Cauldron", nlohmann::json::parse(cauldron.Text()), text);
    text += "Coins=" + std::to_string(wallet.Coins) +
            "\nBoilParts=" + std::to_string(wallet.BoilParts) +
            "\nBoilLvlStage=" + plates.boilLvlStage + "\nRoster=";
    for (const Character* c : roster.discoveredCharacters)
        text += c->CharacterName + ";";
    text += "\n";
    for (const Character* c : roster.allCharacters)
        text += "Character[" + c->CharacterName + "].Stage=" + StageName(c->taskStages) + "\n";
    nrbf::Save save;
    WriteInto(manager.itemsCapSave, save.ItemsCapData);
    WriteInto(manager.achivementsSave, save.AchivementsData);
    WriteInto(manager.charactersSave, save.CharacterData);
    WriteInto(manager.itemsSave, save.ItemsData);
    WriteInto(manager.potionsSave, save.PotioneData);
    WriteInto(manager.recipesSave, save.PotioneInventoryData);
    for (const nrbf::CharacterSaveData& c : *save.CharacterData) {
        const std::string at = "Character[" + c.Name.value_or("") + "].";
        text += at + "IsDiscovered=" + Flag(c.IsDiscovered) + "\n" + at +
                "TaskDelay=" + Text(c.TaskDelay) + "\n" + at +
                "TaskID=" + std::to_string(c.TaskID) + "\n" + at +
                "TaskState=" + Text(c.TaskState) + "\n";
    }
    for (const nrbf::AchivementsSaveData& a : *save.AchivementsData)
        text += "Achievement[" + a.Name.value_or("") + "].IsRewarded=" + Flag(a.IsRewarded) + "\n";
    for (const nrbf::PotioneInventorySaveData& r : *save.PotioneInventoryData) {
        const std::string at = "Recipe[" + r.Name.value_or("") + "].";
        text += at + "IsDiscovered=" + Flag(r.IsDiscovered) + "\n" + at +
                "FristItemDiscovered=" + Flag(r.FristItemDiscovered) + "\n" + at +
                "SecondItemDiscovered=" + Flag(r.SecondItemDiscovered) + "\n" + at +
                "ThirdItemDiscovered=" + Flag(r.ThirdItemDiscovered) + "\n" + at +
                "ForthItemDiscovered=" + Flag(r.ForthItemDiscovered) + "\n" + at +
                "OneIngridientDiscovered=" + Flag(r.OneIngridientDiscovered) + "\n";
    }
    nrbf::Save owned;
    owned.ItemsCapData = std::move(save.ItemsCapData);
    owned.ItemsData = std::move(save.ItemsData);
    owned.PotioneData = std::move(save.PotioneData);
    owned.AchivementsData.reset();
    owned.CharacterData.reset();
    owned.PotioneInventoryData.reset();
    std::string lists = nrbf::CanonicalText::Print(owned);
    // The lists of the content are told above by name.
    for (const char* member :
         {"AchivementsData=null\n", "CharacterData=null\n", "PotioneInventoryData=null\n"}) {
        lists.erase(lists.find(member), std::string(member).size());
    }
    return text + lists;
}

// The lines of `expected` that `loaded` lacks. A release may add content (a recipe, a visitor,
// an achievement), whose lines a state from before it does not have; it may lose none.
std::vector<std::string> Missing(const std::string& expected, const std::string& loaded) {
    std::set<std::string> have;
    std::istringstream in(loaded);
    for (std::string line; std::getline(in, line);)
        have.insert(line);
    std::vector<std::string> missing;
    std::istringstream want(expected);
    for (std::string line; std::getline(want, line);) {
        if (!have.contains(line))
            missing.push_back(line);
    }
    return missing;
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
        EXPECT_EQ(Missing(ReadText(fixture / "state.txt"), loaded), std::vector<std::string>{})
            << "loaded:\n"
            << loaded;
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
    EXPECT_EQ(
        Missing(workshop.substr(0, at) + potions + workshop.substr(at + empty.size()), loaded),
        std::vector<std::string>{});
}

}  // namespace
}  // namespace cauldron::testing
