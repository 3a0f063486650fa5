// Encode and decode of the save file, for a typical save (24 elements a list) and a large one
// (1,000 a list). scripts/bench-save runs these beside Mono's BinaryFormatter on the same graphs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <variant>
#include <vector>

#include "../tests/nrbf/SampleSaves.h"
#include "persistence/nrbf/SaveCodec.h"

namespace {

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

BENCHMARK(BM_SaveEncode)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDecode)->Arg(24)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
