// Encode and decode of the save file, for a typical save (24 elements a list) and a large one
// (1,000 a list). scripts/bench-save runs these beside Mono's BinaryFormatter on the same graphs.
// Then what a save costs on disk: encode and the platform's atomic write (temporary file, flush,
// rename, flush of the folder), for the typical save and for one that owns thousands of potions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "../tests/nrbf/SampleSaves.h"
#include "nrbf/SaveCodec.h"
#include "nrbf/SaveReader.h"
#include "platform/AtomicFile.h"

namespace {

using cauldron::AtomicFile;
using namespace cauldron::nrbf;

std::vector<std::uint8_t> Bytes(const Save& save) {
    return std::get<std::vector<std::uint8_t>>(SaveCodec::Encode(save));
}

void BM_SaveEncode(benchmark::State& state) {
    const Save save = samples::Generated(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = SaveCodec::Encode(save);
        size = std::get<std::vector<std::uint8_t>>(bytes).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_SaveDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes =
        Bytes(samples::Generated(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto save = SaveCodec::Decode(bytes);
        if (!std::holds_alternative<Save>(save)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(save);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The general reader alone, which decodes every file that is not laid out as the game writes
// it: what the one-walk reader saves on the game's own files.
void BM_SaveDecodeGeneral(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes =
        Bytes(samples::Generated(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto save = SaveReader::ReadGeneral(bytes);
        if (!std::holds_alternative<Save>(save)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(save);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_SaveEncode)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDecode)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDecodeGeneral)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A folder of its own on the disk of the temporary files (a real file system here, so the flushes
// are real), removed afterwards. CAULDRON_BENCH_DIR puts it elsewhere, on the disk to measure.
class BenchFolder {
  public:
    BenchFolder() {
        const char* root = std::getenv("CAULDRON_BENCH_DIR");
        std::string pattern = (root != nullptr ? std::filesystem::path(root)
                                               : std::filesystem::temp_directory_path()) /
                              "cauldron-save-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The typical save (range 0), or the typical save owning that many potions, which share the names
// of its recipes as potions of one recipe do.
Save SaveOwning(std::int64_t potions) {
    Save save = samples::Generated(24);
    for (std::int64_t i = 0; i < potions; ++i) {
        save.PotioneData->emplace_back("Recipe " + std::to_string(i % 24),
                                       static_cast<std::int32_t>(1 + i % 4),
                                       static_cast<std::int32_t>(40 + i % 100));
    }
    return save;
}

void BM_SaveEncodeAndWrite(benchmark::State& state) {
    const Save save = SaveOwning(state.range(0));
    const BenchFolder folder;
    if (folder.Path().empty()) {
        state.SkipWithError("no folder for the save");
        return;
    }
    const std::filesystem::path file = folder.Path() / "save.gamesave";
    std::size_t size = 0;
    for (auto _ : state) {
        auto encoded = SaveCodec::Encode(save);
        const auto& bytes = std::get<std::vector<std::uint8_t>>(encoded);
        std::string error;
        if (!AtomicFile::Write(
                file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        size = bytes.size();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    state.SetComplexityN(state.range(0));
}
// Real time: the flushes wait for the disk, not the processor. The typical save on its own, then
// the potion counts with a linear fit over them.
BENCHMARK(BM_SaveEncodeAndWrite)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEncodeAndWrite)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
