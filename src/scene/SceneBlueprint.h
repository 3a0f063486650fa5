#pragma once

#include "content/SceneLayout.h"

namespace cauldron {

class Scene;

// Makes the nodes that the data files describe, with copies of their look components, in the
// files' order. The game's components are attached afterwards by the scene builders.
class SceneBlueprint {
  public:
    static void Build(Scene& scene, const SceneLayout& layout);
};

}  // namespace cauldron
