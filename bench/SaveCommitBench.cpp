// One commit of a typical action (a purchase: the settings with the new coins and the save with
// the new ingredient) beside a plain write, flush and rename of the same two files, in one run,
// at 0, 10,000 and 100,000 owned potions (the argument), and the commit taken apart into its
// steps so each one's cost shows. The bytes are the real ones of a game; encoding is left out
// (BM_SaveGame and the codec's benchmarks time it). The two are registered in turns, plain and
// commit at each size, so that a busy disk weighs on both alike; compare each pair's times.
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
#include "platform/Crc32c.h"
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

// The two files of a game as the game writes them: six kinds of ingredient owned and bought, a
// third of the recipes known, eight potions and `morePotions` more.
struct TypicalFiles {
    std::string prefs;
    std::string save;
    fs::path folder;

    explicit TypicalFiles(std::int64_t morePotions = 0) {
        BenchWorkshop w("commit-typical", 0, 0, 1);
        Scene& scene = w.session->GetScene();
        const GameContent& content = w.session->Content();
        auto& potions = *scene.FindObjectOfType<UI_PotionInventory>(true);
        w.OwnATypicalWorkshop();
        const auto& recipes = content.Recipes();
        for (std::int64_t i = 0; i < 8 + morePotions; ++i) {
            potions.existingPotions.push_back(
                Potion::FromRecipe(*recipes[static_cast<std::size_t>(i) % recipes.size()]));
        }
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
    TypicalFiles files(state.range(0));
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
void BM_CommitOfBothFiles(benchmark::State& state) {
    TypicalFiles files(state.range(0));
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
}

// Both in every iteration, one after the other, so that whatever else the disk is doing weighs
// on both alike: the counters hold each one's mean and their ratio (the target is at most 1.2).
void BM_CommitBesidePlainWrite(benchmark::State& state) {
    TypicalFiles files(state.range(0));
    const fs::path plainFolder = files.folder / "plain";
    const fs::path commitFolder = files.folder / "commit";
    fs::create_directories(plainFolder);
    fs::create_directories(commitFolder);
    FileCommit commit(commitFolder, nullptr);
    using Clock = std::chrono::steady_clock;
    double plainUs = 0.0;
    double commitUs = 0.0;
    std::string error;
    for (auto _ : state) {
        const auto begun = Clock::now();
        if (!AtomicFile::Write(plainFolder / "prefs.json", files.prefs, error) ||
            !AtomicFile::Write(plainFolder / "save.gamesave", files.save, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // What the game stages it has made anyway, plain write or commit: only the commit is
        // timed, beside the plain write of the same bytes.
        commit.Stage("prefs.json", files.prefs);
        commit.Stage("save.gamesave", files.save);
        const auto between = Clock::now();
        if (!commit.Commit()) {
            state.SkipWithError(commit.LastError().message.c_str());
            break;
        }
        const auto done = Clock::now();
        plainUs += std::chrono::duration<double, std::micro>(between - begun).count();
        commitUs += std::chrono::duration<double, std::micro>(done - between).count();
    }
    Counters(state, files);
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["plain_us"] = plainUs / n;
    state.counters["commit_us"] = commitUs / n;
    state.counters["commit_over_plain"] = plainUs > 0.0 ? commitUs / plainUs : 0.0;
}
BENCHMARK(BM_CommitBesidePlainWrite)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Plain and commit side by side at each size, in real time: the flushes wait for the disk.
BENCHMARK(BM_PlainWriteOfBothFiles)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitOfBothFiles)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWriteOfBothFiles)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitOfBothFiles)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWriteOfBothFiles)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitOfBothFiles)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The commit's steps one by one, each timed on its own (microseconds per commit in the
// counters): the same system calls in the same order as FileCommit and AtomicFile make them.
void BM_CommitSteps(benchmark::State& state) {
    TypicalFiles files(state.range(0));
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
    const fs::path journalPath = files.folder / CommitJournal::kFileName;
    // One file into a fresh temporary: written, checksummed, flushed.
    const auto stage = [&](std::size_t first, const std::string& name, const std::string& bytes,
                           fs::path& temp, std::uint32_t& sum) {
        temp = AtomicFile::TemporaryPath(files.folder / name);
        int fd = -1;
        step(first, (name + " write").c_str(), [&] {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (::write(fd, bytes.data(), bytes.size()) < 0)
                std::perror("write");
        });
        step(first + 1, (name + " checksum").c_str(), [&] { sum = Crc32c::Of(bytes); });
        step(first + 2, (name + " flush").c_str(), [&] {
            ::fsync(fd);
            ::close(fd);
        });
    };
    for (auto _ : state) {
        fs::path prefsTemp;
        fs::path saveTemp;
        std::uint32_t prefsSum = 0;
        std::uint32_t saveSum = 0;
        stage(0, "prefs.json", files.prefs, prefsTemp, prefsSum);
        stage(3, "save.gamesave", files.save, saveTemp, saveSum);
        step(6, "journal write and flush", [&] {
            const std::string journal = CommitJournal::Encode(
                {{"prefs.json", prefsTemp.filename().string(), files.prefs.size(), prefsSum},
                 {"save.gamesave", saveTemp.filename().string(), files.save.size(), saveSum}});
            const int fd = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (::pwrite(fd, journal.data(), journal.size(), 0) < 0)
                std::perror("pwrite");
            ::fdatasync(fd);
            ::close(fd);
        });
        step(7, "renames", [&] {
            std::rename(prefsTemp.c_str(), (files.folder / "prefs.json").c_str());
            std::rename(saveTemp.c_str(), (files.folder / "save.gamesave").c_str());
        });
        step(8, "folder flush", [&] { AtomicFile::FlushFolder(files.folder); });
        step(9, "journal marked finished", [&] {
            const char finished[CommitJournal::kFinishedMarkLength] = {};
            const int fd = ::open(journalPath.c_str(), O_WRONLY | O_CLOEXEC);
            if (::pwrite(fd, finished, sizeof finished, 0) < 0)
                std::perror("pwrite");
            ::close(fd);
        });
    }
    Counters(state, files);
    for (const auto& [name, total] : spent)
        state.counters[name + " us"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CommitSteps)->Arg(0)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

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
