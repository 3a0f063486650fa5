#include "scene/EffectsSceneBuilder.h"

#include <stdexcept>

#include "brewing/BoilInSceneController.h"
#include "brewing/BoilLight.h"
#include "platform/Animator.h"
#include "platform/Light2D.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"

namespace cauldron {

namespace {

// Sorting orders around the pot (1), its water (2), the logs (3) and the steam (4); the
// mini-game's bubbles (10 and up) stay in front of all of it.
constexpr int kFlamesOrder = 3;
constexpr int kSurfaceOrder = 5;
constexpr int kLightOrder = 6;

ParticleSystem& Emitter(Node& parent, const char* name, Vector3 at, const char* picture) {
    Node& node = parent.AddChild(name);
    node.transform.localPosition = at;
    auto& p = node.AddComponent<ParticleSystem>();
    p.picture = Picture{picture};
    p.emitting = false;  // the controller lights them when a brew starts
    return p;
}

// A layer of flame tongues rising off the log pile: the outer one wide and tall, the inner one
// narrower, shorter and drawn over it.
void Flames(ParticleSystem& p, float width, float size, float speed, float rate) {
    p.rateOverTime = rate;
    p.startSize = size;
    p.startSizeSpread = size * 0.25f;
    p.startLifetime = 0.55f;
    p.startSpeed = speed;
    p.spread = 8.0f;
    p.emitBox = {width, 0.06f};
    p.endSizeFactor = 0.35f;
    p.sortingOrder = kFlamesOrder;
    p.maxParticles = 60;
}

}  // namespace

void EffectsSceneBuilder::Build(SceneContext& ctx) {
    if (ctx.cauldron == nullptr)
        throw std::logic_error("the effects need the cauldron built first");
    Node& cauldron = *ctx.cauldron;
    auto& effects = cauldron.AddComponent<BoilInSceneController>();

    // The water's surface ripples through its material.
    Node* water = cauldron.Find("Water");
    if (water == nullptr || water->GetComponent<SpriteRenderer>() == nullptr)
        throw std::logic_error("the cauldron has no water sprite");
    auto& material = water->AddComponent<Material>();
    material.shader = Shader::Wave;
    effects.PotionWater = water;
    effects.waterMaterial = &material;
    effects.BasicColorOfWater = water->GetComponent<SpriteRenderer>()->color;

    // The effects stand where data/scene/brewing.json puts the fire and the water.
    const Vector3 fire = SceneLookup::Below(cauldron, "Fire").transform.localPosition;
    const Vector3 surface = water->transform.localPosition;

    // The flames stand on the logs and lick up the pot's belly, so that their tips show above
    // the progress bar that lies in front of the fire.
    const Vector3 logs{fire.x, fire.y - 0.1f, 0.0f};
    ParticleSystem& outer = Emitter(cauldron, "Fire1", logs, "fx/flame.svg");
    Flames(outer, 1.3f, 0.95f, 1.1f, 28.0f);
    ParticleSystem& inner = Emitter(cauldron, "Fire2", logs, "fx/flame.svg");
    Flames(inner, 0.8f, 0.65f, 0.9f, 22.0f);
    inner.startColor = Color{1.0f, 0.9f, 0.7f, 1.0f};
    effects.Fire1 = &outer.GetNode();
    effects.Fire2 = &inner.GetNode();

    // Embers float up from the fire past the pot's belly, in the brew's colour.
    ParticleSystem& embers = Emitter(cauldron, "FireAmbers", logs, "fx/ember.svg");
    embers.rateOverTime = 9.0f;
    embers.startSize = 0.09f;
    embers.startSizeSpread = 0.03f;
    embers.startLifetime = 2.4f;
    embers.startSpeed = 1.1f;
    embers.spread = 28.0f;
    embers.gravity = -0.25f;  // hot air carries them faster as they rise
    embers.emitBox = {1.8f, 0.2f};
    embers.endSizeFactor = 0.5f;
    embers.additive = true;
    embers.sortingOrder = kSurfaceOrder;
    embers.maxParticles = 40;
    effects.FireAmbers = &embers.GetNode();

    // Bubbles swell out of the brew's surface and burst a little above it.
    ParticleSystem& bubbles = Emitter(cauldron, "Bubble", {surface.x, surface.y + 0.02f, 0.0f},
                                      "cauldron/boil_bubble.svg");
    bubbles.rateOverTime = 1.0f;
    bubbles.startSize = 0.24f;
    bubbles.startSizeSpread = 0.06f;
    bubbles.startLifetime = 1.1f;
    bubbles.startSpeed = 0.22f;
    bubbles.spread = 10.0f;
    bubbles.emitBox = {1.7f, 0.14f};
    bubbles.endSizeFactor = 1.5f;
    bubbles.sortingOrder = kSurfaceOrder;
    bubbles.maxParticles = 8;
    effects.Bubble = &bubbles.GetNode();

    // The brew's own light, glowing over the water and the rim in the water's colour.
    Node& lightNode = cauldron.AddChild("PotionLight");
    lightNode.transform.localPosition = {surface.x, surface.y + 0.25f, 0.0f};
    auto& light = lightNode.AddComponent<Light2D>();
    light.color = effects.BasicColorOfWater;
    light.sortingOrder = kLightOrder;
    auto& animator = lightNode.AddComponent<Animator>();
    animator.AddClip({"Resting", 1.0f, true, {}, ""});
    animator.AddClip({"Boiling", 1.0f, true, {}, ""});
    animator.AddTransition({"Resting", "Boiling", "", "Boiling", true});
    animator.AddTransition({"Boiling", "Resting", "", "Boiling", false});
    auto& pulse = lightNode.AddComponent<BoilLight>();
    pulse.light = &light;
    pulse.animator = &animator;
    effects.pointLight = &light;
    effects.lightAnim = &animator;
}

}  // namespace cauldron
