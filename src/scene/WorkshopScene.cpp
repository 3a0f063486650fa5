#include "scene/WorkshopScene.h"

#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/AudioManager.h"
#include "core/Inventory.h"
#include "core/MenuManager.h"
#include "core/PotioneInventory.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "scene/BrewingSceneBuilder.h"
#include "scene/EffectsSceneBuilder.h"
#include "scene/PersistenceSceneBuilder.h"
#include "scene/QuestsSceneBuilder.h"
#include "scene/TradeSceneBuilder.h"
#include "scene/WorkshopLayout.h"

namespace cauldron {

namespace {

// The stores go first: the catalogue must be in the full ingredient list before anyone reads it.
constexpr int kStoresOrder = -100;

void BuildSystems(SceneContext& ctx) {
    Node& systems = ctx.scene->Root().AddChild("Systems");
    ctx.systems = &systems;
    auto& inventory = systems.AddComponent<Inventory>();
    inventory.order = kStoresOrder;
    inventory.itemList = ctx.content->Catalogue();
    inventory.allItemsList = ctx.content->PotionIngredients();
    ctx.inventory = &inventory;
    auto& recipes = systems.AddComponent<PotioneInventory>();
    recipes.order = kStoresOrder;
    recipes.potioneList = ctx.content->Recipes();
    ctx.potioneInventory = &recipes;
    Node& audio = systems.AddChild("Audio");
    auto& registry = audio.AddComponent<AudioManager>();
    registry.order = kStoresOrder;
    for (const SoundCue& cue : ctx.content->Sounds()) {
        registry.sounds.push_back(Sound{cue.name, cue.clip, cue.volume, cue.pitch, nullptr});
    }
    ctx.audioManager = &registry;
    // One menu at a time; the menus find it at start-up.
    auto& menus = systems.AddComponent<MenuManager>();
    menus.brewUnderWay = &ProgressOfMakingPotine::isAllPlatesPlaced;
    ctx.menus = &menus;
}

void BuildWorld(SceneContext& ctx) {
    using L = WorkshopLayout;
    Node& world = ctx.scene->Root().AddChild("World");
    ctx.world = &world;
    Node& background = world.AddChild("Background");
    auto& backdrop = background.AddComponent<SpriteRenderer>();
    backdrop.picture = Picture{"workshop/background.svg"};
    backdrop.size = {L::kWorldWidth, L::kWorldHeight};
    backdrop.sortingOrder = -100;

    Node& alchemist = world.AddChild("Alchemist");
    alchemist.transform.localPosition = L::kAlchemist;
    auto& figure = alchemist.AddComponent<SpriteRenderer>();
    figure.picture = Picture{"workshop/alchemist_idle.svg"};
    figure.size = L::kAlchemistSize;
    figure.sortingOrder = -10;
    ctx.alchemist = &alchemist;
}

}  // namespace

WorkshopScene::Refs WorkshopScene::Build(Scene& scene, const GameContent& content) {
    SceneContext ctx;
    ctx.scene = &scene;
    ctx.content = &content;
    BuildSystems(ctx);
    BuildWorld(ctx);
    Node& canvas = scene.Root().AddUiChild("Canvas");
    ctx.canvas = &canvas;
    BrewingSceneBuilder::Build(ctx);
    EffectsSceneBuilder::Build(ctx);
    // The trade builder (wallet, panels, shops) comes here, after the cauldron exists.
    TradeSceneBuilder::Build(ctx);
    QuestsSceneBuilder::Build(ctx);
    PersistenceSceneBuilder::Build(ctx);
    return ctx;
}

}  // namespace cauldron
