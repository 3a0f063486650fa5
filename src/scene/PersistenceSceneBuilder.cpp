#include "scene/PersistenceSceneBuilder.h"

#include "content/GameContent.h"
#include "persistence/Loader.h"
#include "persistence/SaveLoadManager.h"
#include "persistence/SaveNotice.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "scene/SceneContext.h"
#include "scene/TradeSceneBuilder.h"
#include "scene/UiKit.h"

namespace cauldron {

namespace {

// After the stores (-100), which must have appended the catalogue to the full ingredient list,
// and before everything else of the first pass.
constexpr int kSaveManagerOrder = -90;
constexpr int kLoaderOrder = -80;

// One potion of the first recipe of each level, for developer key Space.
std::vector<FinalResultFormula*> DebugPotions(const GameContent& content) {
    std::vector<FinalResultFormula*> out;
    for (int level = 1; level <= 4; ++level) {
        for (FinalResultFormula* recipe : content.Recipes()) {
            if (!recipe->IsUnsuccesfulPotion && recipe->lvlOfPoutine == level) {
                out.push_back(recipe);
                break;
            }
        }
    }
    return out;
}

SaveNotice& Notice(Node& canvas) {
    Node& holder = canvas.AddChild("SaveNotice");
    holder.rect = RectTransform::Stretch();
    auto& notice = holder.AddComponent<SaveNotice>();
    Node& window = holder.AddChild("Window");
    window.rect = RectTransform::Stretch();
    UiKit::Dimmer(window, "Dim");
    Node& panel = UiKit::Panel(window, "Panel",
                               RectTransform::At({0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 760.0f}));
    Node& text = UiKit::Text(panel, "Message", RectTransform::Stretch(60, 60, 60, 220), "");
    Node& ok = UiKit::TextButton(panel, "OK",
                                 RectTransform::At({0.5f, 1.0f}, {0.0f, -60.0f}, {320.0f, 120.0f}),
                                 "OK", UiKit::ButtonKind::Green);
    ok.GetComponent<Button>()->AddListener([&notice] { notice.Close(); });
    window.SetActive(false);
    notice.window = &window;
    notice.message = text.GetComponent<Label>();
    return notice;
}

}  // namespace

SaveLoadManager& PersistenceSceneBuilder::Build(SceneContext& ctx) {
    auto& manager = ctx.systems->AddChild("SaveLoadManager").AddComponent<SaveLoadManager>();
    manager.order = kSaveManagerOrder;
    manager.inventory = ctx.inventory;
    manager.potioneFormula = ctx.potioneInventory;
    manager.itemPriceChanges = ctx.itemPriceChanges;
    manager.PotionsToAddInDebug = DebugPotions(*ctx.content);

    auto& loader = ctx.systems->AddChild("Loader").AddComponent<Loader>();
    loader.order = kLoaderOrder;
    loader.saveLoad = &manager;

    manager.notice = &Notice(*ctx.canvas);
    TradeSceneBuilder::ConnectSaves(ctx, [&manager] { manager.SaveGame("Game"); });
    return manager;
}

}  // namespace cauldron
