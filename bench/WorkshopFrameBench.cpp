// Time per frame of the workshop scene: update alone, and update plus a software render.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameSession.h"
#include "app/SdlFactory.h"
#include "platform/headless/HeadlessBackend.h"

namespace cauldron {
namespace {

struct Workshop {
    std::filesystem::path folder;
    HeadlessBackend backend;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<GameSession> session;

    Workshop(int width, int height) {
        folder = std::filesystem::temp_directory_path() / "cauldron-bench-workshop";
        std::filesystem::remove_all(folder);
        std::string error;
        if (width > 0) {
            canvas = SdlFactory::Software(std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets", width, height, error);
            backend.SetCanvas(canvas.get());
        }
        SessionOptions options;
        options.dataFolder = folder;
        options.contentFolder = std::filesystem::path(CAULDRON_SOURCE_DIR) / "data";
        options.assetsFolder = std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets";
        options.seed = 1;
        session = std::make_unique<GameSession>(backend, options);
        // Warm the caches: every picture rasterised once at its size.
        for (int i = 0; i < 3; ++i) session->Frame(1.0 / 60.0, width > 0);
    }
    ~Workshop() {
        session.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_WorkshopUpdate(benchmark::State& state) {
    Workshop w(0, 0);
    for (auto _ : state) w.session->Frame(1.0 / 60.0, false);
}
BENCHMARK(BM_WorkshopUpdate)->Unit(benchmark::kMicrosecond);

void BM_WorkshopUpdateAndRender(benchmark::State& state) {
    Workshop w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) w.session->Frame(1.0 / 60.0, true);
}
BENCHMARK(BM_WorkshopUpdateAndRender)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cauldron
