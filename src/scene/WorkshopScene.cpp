#include "scene/WorkshopScene.h"

#include "content/GameContent.h"
#include "platform/Light2D.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "scene/WorkshopLayout.h"

namespace cauldron {

namespace {

SpriteRenderer& AddSprite(Node& parent, const char* name, const char* picture, Vector3 at,
                          Vector2 size, int order) {
    Node& node = parent.AddChild(name);
    node.transform.localPosition = at;
    auto& sprite = node.AddComponent<SpriteRenderer>();
    sprite.picture = Picture{picture};
    sprite.size = size;
    sprite.sortingOrder = order;
    return sprite;
}

}  // namespace

WorkshopScene::Refs WorkshopScene::Build(Scene& scene, const GameContent&) {
    using L = WorkshopLayout;
    Refs refs;
    Node& world = scene.Root().AddChild("World");
    refs.world = &world;

    AddSprite(world, "Background", "workshop/background.svg", {0.0f, 0.0f, 0.0f},
              {L::kWorldWidth, L::kWorldHeight}, -100);

    // The fire's glow on the wall behind the cauldron.
    Node& glow = world.AddChild("FireGlow");
    glow.transform.localPosition = {L::kFire.x, L::kFire.y + 0.6f, 0.0f};
    auto& light = glow.AddComponent<Light2D>();
    light.color = Color{1.0f, 0.62f, 0.25f, 0.55f};
    light.radius = 2.4f;
    light.sortingOrder = -50;

    refs.alchemist = &AddSprite(world, "Alchemist", "workshop/alchemist_idle.svg", L::kAlchemist,
                                L::kAlchemistSize, -10).GetNode();

    Node& cauldron = world.AddChild("Cauldron");
    refs.cauldron = &cauldron;
    AddSprite(cauldron, "Fire", "cauldron/fire.svg", L::kFire, L::kFireSize, 0);
    AddSprite(cauldron, "Pot", "cauldron/cauldron_1.svg", L::kCauldron, L::kCauldronSize, 1);
    auto& water = AddSprite(cauldron, "Water", "cauldron/water.svg", L::kWater, L::kWaterSize, 2);
    water.color = Color{0.35f, 0.55f, 0.5f, 1.0f};

    Node& steam = cauldron.AddChild("Steam");
    steam.transform.localPosition = {L::kWater.x, L::kWater.y + 0.1f, 0.0f};
    auto& particles = steam.AddComponent<ParticleSystem>();
    particles.picture = Picture{"cauldron/smoke.svg"};
    particles.rateOverTime = 3.0f;
    particles.startSize = 0.55f;
    particles.startSizeSpread = 0.15f;
    particles.startColor = Color{0.9f, 0.88f, 0.85f, 0.35f};
    particles.startLifetime = 3.0f;
    particles.startSpeed = 0.45f;
    particles.spread = 12.0f;
    particles.emitBox = {1.6f, 0.1f};
    particles.endSizeFactor = 2.2f;
    particles.sortingOrder = 3;

    Node& canvas = scene.Root().AddUiChild("Canvas");
    refs.canvas = &canvas;
    return refs;
}

}  // namespace cauldron
