#pragma once

namespace cauldron {

struct SceneContext;

// The cauldron's life: the flames under it, the embers and the bubbles, the water's wave, the
// light of the brew, and the component that switches them with the brewing. Needs the
// cauldron and its brew controller (BrewingSceneBuilder) first.
class EffectsSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
