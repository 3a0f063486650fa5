// The workshop's backdrop rasterised whole on one thread, against the same raster made in
// bands on as many threads (what a first start waits for). Arguments: width, bands (1: whole).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SvgBands.h"
#include "platform/sdl/SvgLibrary.h"

namespace cauldron::sdl {
namespace {

const std::string& Backdrop() {
    static const std::string text = [] {
        std::ifstream in(std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets" / "sprites" /
                         "workshop" / "background.svg");
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

void BM_BackdropRaster(benchmark::State& state) {
    const std::string& svg = Backdrop();
    const int width = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    for (auto _ : state) {
        if (count < 2) {
            SurfacePtr whole = SvgLibrary::Rasterize(svg, width, 0);
            SurfacePtr converted(
                SDL_ConvertSurfaceFormat(whole.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            benchmark::DoNotOptimize(converted.get());
            continue;
        }
        const auto bands = SvgBands::Plan(svg, width, 0, count);
        if (!bands) {
            state.SkipWithError("the backdrop cannot be banded");
            return;
        }
        SurfacePtr into(SDL_CreateRGBSurfaceWithFormat(0, bands->Width(), bands->Height(), 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
        std::vector<std::thread> threads;
        for (int b = 1; b < bands->Count(); ++b)
            threads.emplace_back([&, b] { bands->Render(b, *into); });
        bands->Render(0, *into);
        for (std::thread& t : threads)
            t.join();
        benchmark::DoNotOptimize(into.get());
    }
}
BENCHMARK(BM_BackdropRaster)
    ->ArgsProduct({{540, 1080}, {1, 2, 4, 6, 8, 12}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What every band pays before its own rows: the picture parsed (a raster of one pixel's width).
void BM_BackdropParse(benchmark::State& state) {
    const std::string& svg = Backdrop();
    for (auto _ : state) {
        SurfacePtr tiny = SvgLibrary::Rasterize(svg, 1, 0);
        benchmark::DoNotOptimize(tiny.get());
    }
}
BENCHMARK(BM_BackdropParse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cauldron::sdl
