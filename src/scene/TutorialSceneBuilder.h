#pragma once

namespace cauldron {

struct SceneContext;
class SaveLoadManager;

// Adds the first launch's tour over the workshop (data/scene/tutorial.json: the tap target,
// the two text boxes and the arrow) with its script from data/tutorial.json, and points the
// menus that answer to it (the recipe book, the sell shop, the quest panel, the discovery
// window) at it.
//
// Built last: it needs every part it leads and the save manager that its first-launch reset
// clears.
class TutorialSceneBuilder {
  public:
    // skip: a first launch starts past the tour (scripted runs, tests).
    static void Build(SceneContext& ctx, SaveLoadManager& saves, bool skip);
};

}  // namespace cauldron
