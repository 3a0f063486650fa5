#pragma once

namespace cauldron {

struct SceneContext;

// Builds the progression menus over the workshop: the achievements book (its button in the
// menu bar with the glow of the closed book, the page with one row per collection, the reward
// pop-up).
class ProgressionSceneBuilder {
  public:
    // Needs the alchemist's controller (AlchemistSceneBuilder) and the ingredient panel.
    static void BuildAchievements(SceneContext& ctx);
};

}  // namespace cauldron
