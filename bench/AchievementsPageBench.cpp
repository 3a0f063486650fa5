// Time per frame with the achievements page open: every collection's row with its potion
// entries, none known yet, so every potion picture is drawn tinted.
#include <benchmark/benchmark.h>

#include "BenchWorkshop.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "progression/Achivements_UI.h"

namespace cauldron {
namespace {

void BM_AchievementsPageUpdateAndRender(benchmark::State& state) {
    BenchWorkshop w("achievements", static_cast<int>(state.range(0)),
                    static_cast<int>(state.range(1)), 1);
    auto* book = w.session->GetScene().FindObjectOfType<Achivements_UI>(true);
    book->OpenAchivements_Start();
    // The alchemist takes the book up; then every picture is rasterised once at its size.
    for (int i = 0; i < 90 && !book->AchivementsHolder->ActiveInHierarchy(); ++i)
        w.Frame();
    if (!book->AchivementsHolder->ActiveInHierarchy())
        state.SkipWithError("the page did not open");
    for (int i = 0; i < 3; ++i)
        w.Frame();
    for (auto _ : state)
        w.Frame();
}
BENCHMARK(BM_AchievementsPageUpdateAndRender)
    ->Args({0, 0})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cauldron
