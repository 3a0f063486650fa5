// The busiest brewing moment: a level-4 boil with every bubble of the boil up at once and
// bursts popping, as one frame of update alone and of update plus a software render.
#include <benchmark/benchmark.h>

#include "BenchWorkshop.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {
namespace {

struct BusyBoil : BenchWorkshop {
    MiniGameWhenBoil* mini = nullptr;
    int frame = 0;

    BusyBoil(int width, int height) : BenchWorkshop("boil", width, height, 4) {
        Scene& scene = session->GetScene();
        mini = scene.FindObjectOfType<MiniGameWhenBoil>();
        auto* brew = scene.FindObjectOfType<ProgressOfMakingPotine>();
        // Bubbles that hover for good, so the frame stays as busy as its busiest moment.
        auto* normal = mini->NormalBubble->GetComponent<BubbleBehaiviour>();
        normal->BubbleLifeTime = 1e9f;
        normal->ySpeed = 0.0f;
        const FinalResultFormula* recipe = nullptr;
        for (const FinalResultFormula* r : session->Content().Recipes()) {
            if (r->lvlOfPoutine == 4 && !r->IsUnsuccesfulPotion)
                recipe = r;
        }
        BoilingIngridients::amountOfBoilPlates = recipe->AmountOfIngridients;
        for (const Item* item : {recipe->FirstIngridient, recipe->SecondIngridient,
                                 recipe->ThirdIngridient, recipe->ForthIngridient}) {
            BoilingIngridients::amountOfIngridientsOnPlates += 1;
            brew->OnItemNameToAdd(item->Name, item->BasePrice);
        }
        mini->staticBubbleSpawnTime = 1.0f / 120.0f;  // all of them up within a second
        brew->maximum = 1 << 30;                      // and a boil that does not end
        for (int i = 0; i < 90; ++i)
            Frame();
    }

    void Step(bool draw) {
        // A tap every fourth frame: about fifteen bursts in the air at any time.
        if (++frame % 4 == 0 && !mini->AllBubbles.empty()) {
            Node* bubble =
                mini->AllBubbles[static_cast<std::size_t>(frame / 4) % mini->AllBubbles.size()];
            bubble->GetComponent<BubbleBehaiviour>()->OnTap();
            bubble->SetActive(true);
        }
        session->Frame(1.0 / 60.0, draw && Draws());
    }
};

void BM_BusyBoilUpdate(benchmark::State& state) {
    BusyBoil b(0, 0);
    for (auto _ : state)
        b.Step(false);
    state.counters["bubbles"] = static_cast<double>(b.mini->AllBubbles.size());
}
BENCHMARK(BM_BusyBoilUpdate)->Unit(benchmark::kMicrosecond);

void BM_BusyBoilUpdateAndRender(benchmark::State& state) {
    BusyBoil b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        b.Step(true);
    state.counters["bubbles"] = static_cast<double>(b.mini->AllBubbles.size());
}
BENCHMARK(BM_BusyBoilUpdateAndRender)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cauldron
