// Time per frame of the workshop scene: update alone, and update plus a software render.
#include <benchmark/benchmark.h>

#include "BenchWorkshop.h"

namespace cauldron {
namespace {

void BM_WorkshopUpdate(benchmark::State& state) {
    BenchWorkshop w("workshop", 0, 0, 1);
    for (int i = 0; i < 3; ++i)
        w.Frame();
    for (auto _ : state)
        w.Frame();
}
BENCHMARK(BM_WorkshopUpdate)->Unit(benchmark::kMicrosecond);

void BM_WorkshopUpdateAndRender(benchmark::State& state) {
    BenchWorkshop w("workshop", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    1);
    // Warm the caches: every picture rasterised once at its size.
    for (int i = 0; i < 3; ++i)
        w.Frame();
    for (auto _ : state)
        w.Frame();
}
BENCHMARK(BM_WorkshopUpdateAndRender)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cauldron
