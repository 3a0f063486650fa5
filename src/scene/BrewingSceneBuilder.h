#pragma once

namespace cauldron {

class SaveLoadManager;
struct SceneContext;

// Wires brewing onto the nodes that data/scene/brewing.json makes: the brew controller and the
// plates on the cauldron, the plate slots of every level, the boil button, the progress bars,
// the result card, the bubble mini-game with its bubble and burst templates.
class BrewingSceneBuilder {
  public:
    static void Build(SceneContext& ctx);
    // Once the panels, the save manager, the rewarded ad and the flash notice exist: a tap on a
    // plate takes what lies there back to its panel, and the keeper of the plates and the boil
    // saves them beside the save.
    static void ConnectKeeping(SceneContext& ctx, SaveLoadManager& saves);
};

}  // namespace cauldron
