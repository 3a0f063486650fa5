#pragma once

namespace cauldron {

struct SceneContext;

// Builds the cauldron and everything brewing needs: the pot with its water and fire, the brew
// controller and plates on it, the plate slots of every level, the boil button, the progress
// bar, the result card, the bubble mini-game with its bubble and burst templates.
class BrewingSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
