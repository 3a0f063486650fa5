#pragma once

#include "scene/SceneContext.h"

namespace cauldron {

class Scene;
class GameContent;
struct SceneLayout;

// Assembles the workshop: makes the node tree that data/scene/ describes (layout and look),
// then attaches the game's components to its nodes by path and wires them to one another, in
// the start-up order the table in StartupOrder.h gives.
class WorkshopScene {
  public:
    using Refs = SceneContext;
    // skipTutorial: a first launch starts past the guided tour (scripted runs, tests).
    static Refs Build(Scene& scene, const GameContent& content, const SceneLayout& layout,
                      bool skipTutorial = false);
};

}  // namespace cauldron
