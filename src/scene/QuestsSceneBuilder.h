#pragma once

#include <functional>
#include <string>

namespace cauldron {

struct SceneContext;
class SaveLoadManager;

// Builds the visitors on the workshop: the quests medallion, the quest panel with its roster of
// portraits, and one view and one quest giver per authored character, with the dialogue box, the
// task buttons, the reload countdown and the requirement, reward and recipe panels.
//
// Needs the canvas, the systems node, the menu bar, the sound registry and the two inventory
// panels in the context.
class QuestsSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
    // Points the roster's and the quest givers' saves at the save manager, hands it the
    // characters to write, and lets the Zombie's quest giver load them.
    static void ConnectSaves(const SceneContext& ctx, SaveLoadManager& manager,
                             const std::function<void()>& saveGame);
};

}  // namespace cauldron
