#pragma once

namespace cauldron {

struct SceneContext;

// Brings the alchemist to life: his animation controller with the authored clips, the
// ingredient in his hand and the throw that blocks the ingredient panel while it plays. Comes
// after the trade builder (the panel he listens to) and before the achievements book, which
// starts his reading.
class AlchemistSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
