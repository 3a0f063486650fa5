#pragma once

#include <functional>

namespace cauldron {

struct SceneContext;

// Builds the progression menus over the workshop: the achievements book (its button in the
// menu bar with the glow of the closed book, the page with one row per collection, the reward
// pop-up), the recipe book with its medallion and the discovery window that a failed brew opens.
class ProgressionSceneBuilder {
  public:
    // Needs the alchemist's controller (AlchemistSceneBuilder) and the ingredient panel.
    static void BuildAchievements(SceneContext& ctx);
    // Needs the brew controller and the menu bar (the trade builder has run).
    // Built last of the menus, so that the discovery window lies over them.
    static void BuildDiscoveryAndRecipes(SceneContext& ctx);
    // Points the save requests of discovery at the save manager.
    static void ConnectSaves(const SceneContext& ctx, const std::function<void()>& saveGame);
};

}  // namespace cauldron
