#pragma once

namespace cauldron {

struct SceneContext;

// Adds the "Quit the game?" box that Escape opens when no menu is open; drawn over everything.
class QuitSceneBuilder {
  public:
    // Needs the menu manager and the sound registry (BuildSystems).
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
