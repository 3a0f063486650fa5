#pragma once

namespace cauldron {

struct SceneContext;

// Wires the settings window behind the gear of the top bar, and the workshop's music and
// ambience, to the player's settings (made with the scene's systems, before anything sounds).
class SettingsSceneBuilder {
  public:
    // Needs the menu manager and the sound registry (BuildSystems).
    static void Build(SceneContext& ctx);
};

}  // namespace cauldron
