#pragma once

namespace cauldron {

struct SceneContext;
class SaveLoadManager;

// Attaches the save manager and the loader to the workshop, ordered so that the first start-up
// pass sets the file's path after the stores have filled their lists, then applies the save
// file, all before the second pass builds rows from it; hands the manager the saved lists over
// what the panels, the recipes and the shop own; points every save request of the trade
// components at the manager; and wires the notices of data/scene/persistence.json (a save file
// that could not be read, progress that could not be saved).
//
// Needs the systems node, the canvas, the stores and the trade components in the context.
class PersistenceSceneBuilder {
  public:
    static SaveLoadManager& Build(SceneContext& ctx);
};

}  // namespace cauldron
