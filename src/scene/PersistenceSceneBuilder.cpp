/*
 * Attaches the save manager and the loader to their nodes and connects them to the rest of the
 * game in both directions. The manager gets list objects built over the containers of the panels,
 * stores and price changes, and the components that ask for a save get a callback that ends in its
 * SaveGame. The manager is created first because the loader, the lists and the callbacks all need
 * it. It must outlive those callbacks, which hold a reference to it.
 */
#include "scene/PersistenceSceneBuilder.h"

#include "content/GameContent.h"
#include "core/Inventory.h"
#include "core/PotioneInventory.h"
#include "persistence/AchivementsSaveList.h"
#include "persistence/Loader.h"
#include "persistence/NewerSaveNotice.h"
#include "persistence/OwnedItemsSaveList.h"
#include "persistence/OwnedPotionsSaveList.h"
#include "persistence/PurchaseCountsSaveList.h"
#include "persistence/RecipesSaveList.h"
#include "persistence/SaveLoadManager.h"
#include "persistence/SaveNotice.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "progression/Achivements_UI.h"
#include "scene/ProgressionSceneBuilder.h"
#include "scene/QuestsSceneBuilder.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "scene/StartupOrder.h"
#include "scene/TradeSceneBuilder.h"
#include "scene/UnsavedProgressSceneBuilder.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron {

namespace {

// One potion of the first recipe of each level, for developer key Space.
std::vector<FinalResultFormula*> DebugPotions(const GameContent& content) {
    // Takes the first successful recipe of each level from 1 to 4, in the content's order. A level
    // without one adds nothing, so an index does not tell the level: with recipes of levels 1, 1
    // and 3 the result has two entries, and the level 3 recipe is at index 1.
    std::vector<FinalResultFormula*> out;
    for (int level = 1; level <= 4; ++level) {
        for (FinalResultFormula* recipe : content.Recipes()) {
            if (!recipe->IsUnsuccesfulPotion && recipe->lvlOfPoutine == level) {
                out.push_back(recipe);
                // Leaves only the inner loop, so the search goes on with the next level.
                break;
            }
        }
    }
    return out;
}

// The component sits on the holder while the window it shows is a child, and the OK button closes
// it through the component.
SaveNotice& Notice(const SceneLookup& nodes) {
    Node& holder = nodes.At("Canvas/SaveNotice");
    auto& notice = holder.AddComponent<SaveNotice>();
    Node& window = SceneLookup::Below(holder, "Window");
    SceneLookup::Get<Button>(window, "Panel/OK").AddListener([&notice] { notice.Close(); });
    notice.window = &window;
    notice.message = &SceneLookup::Get<Label>(window, "Panel/Message");
    notice.panel = &SceneLookup::Below(window, "Panel");
    return notice;
}

// Wired like the save notice, but with no button listener and no panel.
NewerSaveNotice& NewerNotice(const SceneLookup& nodes) {
    Node& holder = nodes.At("Canvas/NewerSave");
    auto& notice = holder.AddComponent<NewerSaveNotice>();
    Node& window = SceneLookup::Below(holder, "Window");
    notice.window = &window;
    notice.message = &SceneLookup::Get<Label>(window, "Panel/Message");
    return notice;
}

// The save manager sees the state it keeps only through these lists, over what the panels, the
// recipes and the shop's prices own.
void ConnectLists(const SceneContext& ctx, SaveLoadManager& manager) {
    DebugLog* log = &ctx.scene->GetPlatform().log;
    // The saved potions need both the panel's potions and the recipe list, so this list is made
    // only when both owners exist.
    if (ctx.uiPotionInventory != nullptr && ctx.potioneInventory != nullptr) {
        manager.potionsSave = std::make_shared<OwnedPotionsSaveList>(
            ctx.uiPotionInventory->existingPotions, ctx.potioneInventory->potioneList);
    }
    // Needs the panel alone, so it is set even when there is no recipe store. The lambda copies
    // the panel's pointer and does not depend on the context afterwards.
    if (ctx.uiPotionInventory != nullptr) {
        UI_PotionInventory* panel = ctx.uiPotionInventory;
        manager.addPotionToInventory = [panel](FinalResultFormula& recipe) {
            panel->AddPotioneToInventory(recipe);
        };
    }
    if (ctx.potioneInventory != nullptr)
        manager.recipesSave = std::make_shared<RecipesSaveList>(ctx.potioneInventory->potioneList);
    if (ctx.uiInventory != nullptr && ctx.inventory != nullptr) {
        manager.itemsSave = std::make_shared<OwnedItemsSaveList>(
            ctx.uiInventory->existingInventoryItems, ctx.inventory->itemList,
            ctx.inventory->allItemsList, log);
    }
    // The inventory is optional for the purchase counts: without it the list gets a null pointer
    // in place of the items, whereas the owned items above are not connected at all.
    if (ctx.itemPriceChanges != nullptr) {
        manager.itemsCapSave = std::make_shared<PurchaseCountsSaveList>(
            ctx.itemPriceChanges->itemsBuyedTimes,
            ctx.inventory != nullptr ? &ctx.inventory->itemList : nullptr, log);
    }
}

}  // namespace

SaveLoadManager& PersistenceSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    auto& manager = nodes.Attach<SaveLoadManager>("Systems/SaveLoadManager");
    manager.order = StartupOrderOf("SaveLoadManager");
    // The content is dereferenced unchecked, so it must be in the context, unlike the stores and
    // panels tested in ConnectLists.
    manager.PotionsToAddInDebug = DebugPotions(*ctx.content);
    ConnectLists(ctx, manager);

    auto& loader = nodes.Attach<Loader>("Systems/Loader");
    loader.order = StartupOrderOf("Loader");
    loader.saveLoad = &manager;

    manager.notice = &Notice(nodes);
    manager.newerNotice = &NewerNotice(nodes);
    UnsavedProgressSceneBuilder::Build(ctx);
    // Callers get a plain callback, so the save's name is chosen here and not in the trade
    // components.
    TradeSceneBuilder::ConnectSaves(ctx, [&manager] { manager.SaveGame("Game"); });
    QuestsSceneBuilder::ConnectSaves(ctx, manager, [&manager] { manager.SaveGame("Game"); });
    // Without the achievements panel neither its list nor its save handler is set.
    if (ctx.achivements != nullptr) {
        manager.achivementsSave = std::make_shared<AchivementsSaveList<std::vector<Achivement*>>>(
            ctx.achivements->Achivements);
        // Achievements pass their own name to SaveGame, where the other callbacks here pass
        // "Game".
        ctx.achivements->saveLoadManager.SetHandler([&manager] { manager.SaveGame("Achivement"); });
    }
    // This reaches the discovery system only if it is already in the context; otherwise the call
    // does nothing, so that window must be built earlier.
    ProgressionSceneBuilder::ConnectSaves(ctx, [&manager] { manager.SaveGame("Game"); });
    return manager;
}

}  // namespace cauldron
