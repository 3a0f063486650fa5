#pragma once

namespace cauldron {

struct SceneContext;

// Adds the rewarded and the interstitial ad components to the workshop, points the brew
// controller at the rewarded one, and wires the house ads' full-screen view when the run uses
// the house ad service.
//
// Needs the brew controller in the context.
class AdsSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
