#pragma once

#include "scene/SceneContext.h"

namespace cauldron {

class Scene;
class GameContent;

// Assembles the workshop: the scene-wide stores and sound registry, the world (backdrop,
// alchemist, cauldron), the user interface, and wires the game's components to one another in
// the order their start-up needs.
class WorkshopScene {
  public:
    using Refs = SceneContext;
    static Refs Build(Scene& scene, const GameContent& content);
};

}  // namespace cauldron
