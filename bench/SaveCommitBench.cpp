// One commit of a typical action (a purchase: the settings with the new coins and the save with
// the new ingredient) beside a plain write, flush and rename of the same two files, in one run,
// and the commit taken apart into its steps so each one's cost shows: the journal, each file,
// each flush, the folder and the journal's removal. The bytes are the real ones of a typical
// game; encoding is left out (BM_SaveGame and the codec's benchmarks time it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchWorkshop.h"
#include "content/GameContent.h"
#include "core/Potion.h"
#include "persistence/SaveLoadManager.h"
#include "platform/AtomicFile.h"
#include "platform/CommitJournal.h"
#include "platform/FileCommit.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two files of a typical game as the game writes them: six kinds of ingredient owned and
// bought, a third of the recipes known, eight potions.
struct TypicalFiles {
    std::string prefs;
    std::string save;
    fs::path folder;

    TypicalFiles() {
        BenchWorkshop w("commit-typical", 0, 0, 1);
        Scene& scene = w.session->GetScene();
        const GameContent& content = w.session->Content();
        auto& potions = *scene.FindObjectOfType<UI_PotionInventory>(true);
        w.OwnATypicalWorkshop();
        const auto& recipes = content.Recipes();
        for (std::size_t i = 0; i < 8; ++i)
            potions.existingPotions.push_back(Potion::FromRecipe(*recipes[i % recipes.size()]));
        w.session->GetPlatform().prefs->SetInt("Coins", 1234);
        scene.FindObjectOfType<SaveLoadManager>(true)->SaveGame("Bench");
        w.session->CommitChanges();
        prefs = Bytes(w.folder / "prefs.json");
        save = Bytes(w.folder / "save.gamesave");
        folder = fs::temp_directory_path() / "cauldron-bench-commit";
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~TypicalFiles() { fs::remove_all(folder); }
};

void Counters(benchmark::State& state, const TypicalFiles& files) {
    state.counters["prefs_bytes"] = static_cast<double>(files.prefs.size());
    state.counters["save_bytes"] = static_cast<double>(files.save.size());
}

// What the game did before there was a commit: each file replaced on its own.
void BM_PlainWriteOfBothFiles(benchmark::State& state) {
    TypicalFiles files;
    std::string error;
    for (auto _ : state) {
        if (!AtomicFile::Write(files.folder / "prefs.json", files.prefs, error) ||
            !AtomicFile::Write(files.folder / "save.gamesave", files.save, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    Counters(state, files);
}
BENCHMARK(BM_PlainWriteOfBothFiles)->Unit(benchmark::kMicrosecond);

void BM_CommitOfBothFiles(benchmark::State& state) {
    TypicalFiles files;
    FileCommit commit(files.folder, nullptr);
    for (auto _ : state) {
        commit.Stage("prefs.json", files.prefs);
        commit.Stage("save.gamesave", files.save);
        if (!commit.Commit()) {
            state.SkipWithError(commit.LastError().message.c_str());
            break;
        }
    }
    Counters(state, files);
    state.counters["journal_bytes"] = static_cast<double>(
        CommitJournal::Encode({{"prefs.json", files.prefs}, {"save.gamesave", files.save}}).size());
}
BENCHMARK(BM_CommitOfBothFiles)->Unit(benchmark::kMicrosecond);

// The commit's steps one by one, each timed on its own (microseconds per commit in the
// counters): the same system calls in the same order as FileCommit and AtomicFile make them.
void BM_CommitSteps(benchmark::State& state) {
    TypicalFiles files;
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<std::string, double>> spent;
    const auto step = [&spent](std::size_t index, const char* name, auto&& work) {
        const auto begun = Clock::now();
        work();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - begun).count();
        if (spent.size() <= index)
            spent.emplace_back(name, 0.0);
        spent[index].second += us;
    };
    // One file through a temporary: write, flush, close and rename timed apart.
    const auto replace = [&](std::size_t first, const std::string& name, const std::string& bytes,
                             const std::string& encoded) {
        const fs::path path = files.folder / name;
        const fs::path temp = AtomicFile::TemporaryPath(path);
        int fd = -1;
        step(first, (name + " write").c_str(), [&] {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const std::string& out = encoded.empty() ? bytes : encoded;
            if (::write(fd, out.data(), out.size()) < 0)
                std::perror("write");
        });
        step(first + 1, (name + " flush").c_str(), [&] { ::fsync(fd); });
        step(first + 2, (name + " rename").c_str(), [&] {
            ::close(fd);
            std::rename(temp.c_str(), path.c_str());
        });
    };
    for (auto _ : state) {
        std::string journal;
        step(0, "journal encode", [&] {
            journal =
                CommitJournal::Encode({{"prefs.json", files.prefs}, {"save.gamesave", files.save}});
        });
        replace(1, CommitJournal::kFileName, "", journal);
        step(4, "journal folder flush", [&] { AtomicFile::FlushFolder(files.folder); });
        replace(5, "prefs.json", files.prefs, "");
        replace(8, "save.gamesave", files.save, "");
        step(11, "folder flush", [&] { AtomicFile::FlushFolder(files.folder); });
        step(12, "journal removal",
             [&] { ::unlink((files.folder / CommitJournal::kFileName).c_str()); });
    }
    Counters(state, files);
    for (const auto& [name, total] : spent)
        state.counters[name + " us"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CommitSteps)->Unit(benchmark::kMicrosecond);

// Laying an ingredient: the save with one unit fewer, and cauldron.json with it on a plate, in
// one commit (arg 1); arg 0 is the save alone, as laying was written before the plates were kept.
void BM_CommitOfALaying(benchmark::State& state) {
    TypicalFiles files;
    const std::string cauldron =
        R"({"Plates":[{"Ingredient":"Toad Eye","Slot":0,"Value":20}],"Version":1})"
        "\n";
    FileCommit commit(files.folder, nullptr);
    for (auto _ : state) {
        commit.Stage("save.gamesave", files.save);
        if (state.range(0) != 0)
            commit.Stage("cauldron.json", cauldron);
        if (!commit.Commit()) {
            state.SkipWithError(commit.LastError().message.c_str());
            break;
        }
    }
    state.counters["save_bytes"] = static_cast<double>(files.save.size());
    state.counters["cauldron_bytes"] = static_cast<double>(cauldron.size());
}
BENCHMARK(BM_CommitOfALaying)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cauldron
