// One whole SaveGame as the game does it after every purchase, sale and potion: fill the Save
// from the live records, encode it, and commit it: write the temporary file, flush it to disk
// and rename it over the old one. A typical game owns a handful of ingredients and potions; the
// larger runs own that many potions, to show that the cost grows linearly with them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchWorkshop.h"
#include "content/GameContent.h"
#include "core/Potion.h"
#include "persistence/SaveLoadManager.h"
#include "platform/FileCommit.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron {
namespace {

void BM_SaveGame(benchmark::State& state) {
    BenchWorkshop w("savegame", 0, 0, 1);
    Scene& scene = w.session->GetScene();
    const GameContent& content = w.session->Content();
    auto& manager = *scene.FindObjectOfType<SaveLoadManager>(true);
    auto& potions = *scene.FindObjectOfType<UI_PotionInventory>(true);
    w.OwnATypicalWorkshop();
    const auto& recipes = content.Recipes();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        FinalResultFormula* recipe = recipes[static_cast<std::size_t>(i) % recipes.size()];
        recipe->QualityLvl = static_cast<std::int32_t>(i % 4) + 1;
        recipe->PotionPrice = 40 + static_cast<std::int32_t>(i % 100);
        potions.existingPotions.push_back(Potion::FromRecipe(*recipe));
    }

    for (auto _ : state) {
        // The frame's end commits what SaveGame staged; nothing else changed, so the save goes
        // alone, without a journal.
        if (!manager.SaveGame("Bench") || !w.session->GetPlatform().commit->Commit()) {
            state.SkipWithError("the save was not written");
            break;
        }
    }
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(manager.filePath));
    // The "Saved cap" lines of every iteration would otherwise pile up in memory.
    w.session->GetPlatform().log.Clear();
}
BENCHMARK(BM_SaveGame)->Arg(8)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cauldron
