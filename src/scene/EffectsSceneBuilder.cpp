#include "scene/EffectsSceneBuilder.h"

#include <utility>

#include "brewing/BoilInSceneController.h"
#include "brewing/BoilLight.h"
#include "platform/Animator.h"
#include "platform/Light2D.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"

namespace cauldron {

void EffectsSceneBuilder::Build(SceneContext& ctx) {
    // The flames, embers, bubbles and the brew's light are in data/scene/effects.json; the
    // water's material is on the water in data/scene/brewing.json.
    Node& cauldron = SceneLookup(ctx.scene->Root()).At("World/Cauldron");
    auto& effects = cauldron.AddComponent<BoilInSceneController>();

    Node& water = SceneLookup::Below(cauldron, "Water");
    effects.PotionWater = &water;
    effects.waterMaterial = &SceneLookup::Get<Material>(water);
    // The authored water colour is where the first fade starts, and the light's colour at rest.
    effects.BasicColorOfWater = SceneLookup::Get<SpriteRenderer>(water).color;

    // The controller takes the particle systems off these nodes in its second pass.
    for (auto [field, name] :
         {std::pair{&effects.Fire1, "Fire1"}, std::pair{&effects.Fire2, "Fire2"},
          std::pair{&effects.FireAmbers, "FireAmbers"}, std::pair{&effects.Bubble, "Bubble"}}) {
        Node& node = SceneLookup::Below(cauldron, name);
        SceneLookup::Get<ParticleSystem>(node);
        *field = &node;
    }

    Node& lightNode = SceneLookup::Below(cauldron, "PotionLight");
    auto& light = SceneLookup::Get<Light2D>(lightNode);
    light.color = effects.BasicColorOfWater;
    auto& animator = SceneLookup::Get<Animator>(lightNode);
    auto& pulse = lightNode.AddComponent<BoilLight>();
    pulse.light = &light;
    pulse.animator = &animator;
    // It swells from the glow the data gives the light at rest.
    pulse.restIntensity = light.intensity;
    pulse.restRadius = light.radius;
    effects.pointLight = &light;
    effects.lightAnim = &animator;
}

}  // namespace cauldron
