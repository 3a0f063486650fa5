/*
 * Builds the whole workshop scene in one pass. The node tree is made and checked first, then the
 * shared systems are attached, and then each feature builder runs in turn, reading what it needs
 * from one SceneContext and adding its own components to it. The order of the calls is therefore a
 * dependency order: a builder can only use pointers that an earlier one has stored. The filled
 * context is returned as the caller's set of references.
 */
#include "scene/WorkshopScene.h"

#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "core/Inventory.h"
#include "core/MenuManager.h"
#include "core/PotioneInventory.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "scene/AdsSceneBuilder.h"
#include "scene/AlchemistSceneBuilder.h"
#include "scene/BrewingSceneBuilder.h"
#include "scene/ChildOrder.h"
#include "scene/EffectsSceneBuilder.h"
#include "scene/FeedbackSceneBuilder.h"
#include "scene/PersistenceSceneBuilder.h"
#include "scene/ProgressionSceneBuilder.h"
#include "scene/QuestsSceneBuilder.h"
#include "scene/QuitSceneBuilder.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneLookup.h"
#include "scene/SettingsSceneBuilder.h"
#include "scene/StartupOrder.h"
#include "scene/ThermometerSceneBuilder.h"
#include "scene/TradeSceneBuilder.h"
#include "scene/TutorialSceneBuilder.h"

namespace cauldron {

namespace {

// Attaches the components that the feature builders share and records each in the context. It
// reads the content without a null check, so ctx.content has to be set before the call.
void BuildSystems(SceneContext& ctx, const SceneLookup& nodes) {
    Node& systems = nodes.At("Systems");
    ctx.systems = &systems;
    auto& settings = systems.AddComponent<GameSettings>();
    settings.order = StartupOrderOf("GameSettings");
    ctx.settings = &settings;
    auto& inventory = systems.AddComponent<Inventory>();
    inventory.order = StartupOrderOf("Inventory");
    inventory.itemList = ctx.content->Catalogue();
    inventory.allItemsList = ctx.content->PotionIngredients();
    ctx.inventory = &inventory;
    auto& recipes = systems.AddComponent<PotioneInventory>();
    recipes.order = StartupOrderOf("PotioneInventory");
    recipes.potioneList = ctx.content->Recipes();
    ctx.potioneInventory = &recipes;
    auto& registry = nodes.Attach<AudioManager>("Systems/Audio");
    registry.order = StartupOrderOf("AudioManager");
    // Each cue becomes one entry in the registry, in the content's order; its last field starts as
    // null.
    for (const SoundCue& cue : ctx.content->Sounds()) {
        registry.sounds.push_back(Sound{cue.name, cue.clip, cue.volume, cue.pitch, nullptr});
    }
    ctx.audioManager = &registry;
    // One menu at a time; the menus find it at start-up.
    auto& menus = systems.AddComponent<MenuManager>();
    // The address is handed over, not a value read now, so the menu manager can ask about the brew
    // at the moment a menu is to open.
    menus.brewUnderWay = &ProgressOfMakingPotine::isAllPlatesPlaced;
    ctx.menus = &menus;
}

}  // namespace

// The context keeps plain pointers to the scene, content and layout, so these must outlive any use
// of the returned references.
WorkshopScene::Refs WorkshopScene::Build(Scene& scene, const GameContent& content,
                                         const SceneLayout& layout, bool skipTutorial) {
    SceneBlueprint::Build(scene, layout);
    // The nodes the components reach by their place are where the code expects them, before
    // anything is wired to them.
    ChildOrder::Check(scene.Root(), layout);
    const SceneLookup nodes(scene.Root());
    SceneContext ctx;
    ctx.scene = &scene;
    ctx.layout = &layout;
    ctx.content = &content;
    // Runs before all the feature builders, since the settings, inventory, recipes, sounds and
    // menus it stores are there for them to pick up.
    BuildSystems(ctx, nodes);
    ctx.world = &nodes.At("World");
    ctx.alchemist = &nodes.At("World/Alchemist");
    ctx.canvas = &nodes.At("Canvas");
    BrewingSceneBuilder::Build(ctx);
    EffectsSceneBuilder::Build(ctx);
    // The trade builder (wallet, panels, shops) comes here, after the cauldron exists.
    TradeSceneBuilder::Build(ctx);
    QuestsSceneBuilder::Build(ctx);
    AlchemistSceneBuilder::Build(ctx);
    ProgressionSceneBuilder::BuildAchievements(ctx);
    ProgressionSceneBuilder::BuildDiscoveryAndRecipes(ctx);
    // The save manager is kept in a local because two later steps take it as an argument: the
    // brewing hook-up and the tutorial.
    SaveLoadManager& saves = PersistenceSceneBuilder::Build(ctx);
    SettingsSceneBuilder::Build(ctx);
    AdsSceneBuilder::Build(ctx);
    FeedbackSceneBuilder::Build(ctx);
    // A second step for brewing, apart from its Build, because the save manager does not exist yet
    // when the cauldron is made.
    BrewingSceneBuilder::ConnectKeeping(ctx, saves);
    ThermometerSceneBuilder::Build(ctx);
    QuitSceneBuilder::Build(ctx);
    TutorialSceneBuilder::Build(ctx, saves, skipTutorial);
    return ctx;
}

}  // namespace cauldron
