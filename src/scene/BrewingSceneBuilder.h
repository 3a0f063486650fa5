#pragma once

namespace cauldron {

struct SceneContext;

// Wires brewing onto the nodes that data/scene/brewing.json makes: the brew controller and the
// plates on the cauldron, the plate slots of every level, the boil button, the progress bars,
// the result card, the bubble mini-game with its bubble and burst templates.
class BrewingSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
