#pragma once

namespace cauldron {

struct SceneContext;

// The cauldron's life: wires the flames under it, the embers, the bubbles, the water's wave
// and the light of the brew (all in data/scene/) to the component that switches them with the
// brewing. Needs the cauldron and its brew controller (BrewingSceneBuilder) first.
class EffectsSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
