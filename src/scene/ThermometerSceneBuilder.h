#pragma once

namespace cauldron {

struct SceneContext;

// The thermometer on the wall beside the cauldron (data/scene/thermometer.json): the regulation
// on the cauldron, driving the same flames, bubbles and water as the cauldron's own effects,
// and its folded and unfolded controls. Needs the effects (EffectsSceneBuilder) and the short
// notice line (FeedbackSceneBuilder) first.
class ThermometerSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
