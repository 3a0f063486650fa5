// The busiest brewing moment: a level-4 boil with every bubble of the boil up at once and
// bursts popping, the fires, embers and surface bubbles going, the water rippling and the
// brew's light glowing, as one frame of update alone and of update plus a software render.
// The second argument 0 runs the same boil with the cauldron's effects switched off, for the
// figures from before they existed.
#include <benchmark/benchmark.h>

#include "BenchWorkshop.h"
#include "brewing/BoilInSceneController.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {
namespace {

struct BusyBoil : BenchWorkshop {
    MiniGameWhenBoil* mini = nullptr;
    int frame = 0;

    BusyBoil(int width, int height, bool effects) : BenchWorkshop("boil", width, height, 4) {
        Scene& scene = session->GetScene();
        if (!effects) {
            auto* life = scene.FindObjectOfType<BoilInSceneController>();
            life->enabled = false;
            for (const char* name : {"Fire1", "Fire2", "FireAmbers", "Bubble", "PotionLight"})
                scene.Find(std::string("World/Cauldron/") + name)->SetActive(false);
            scene.Find("World/Cauldron/Water")->GetComponent<Material>()->enabled = false;
        }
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
        // Long enough for the embers, the longest-lived particles, to reach their steady count.
        for (int i = 0; i < 180; ++i)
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

// Live particles of the whole scene: bursts, flames, embers, steam and surface bubbles.
double LiveParticles(const Node& node) {
    double n = 0.0;
    if (!node.ActiveInHierarchy())
        return n;
    if (const auto* p = node.GetComponent<ParticleSystem>())
        n += static_cast<double>(p->Particles().size());
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        n += LiveParticles(*node.Child(i));
    return n;
}

void Count(benchmark::State& state, BusyBoil& b) {
    state.counters["bubbles"] = static_cast<double>(b.mini->AllBubbles.size());
    state.counters["particles"] = LiveParticles(b.session->GetScene().Root());
}

void BM_BusyBoilUpdate(benchmark::State& state) {
    BusyBoil b(0, 0, state.range(0) != 0);
    for (auto _ : state)
        b.Step(false);
    Count(state, b);
}
BENCHMARK(BM_BusyBoilUpdate)->ArgNames({"effects"})->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_BusyBoilUpdateAndRender(benchmark::State& state) {
    BusyBoil b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               state.range(2) != 0);
    for (auto _ : state)
        b.Step(true);
    Count(state, b);
}
BENCHMARK(BM_BusyBoilUpdateAndRender)
    ->ArgNames({"w", "h", "effects"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cauldron
