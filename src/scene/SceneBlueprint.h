#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "content/SceneLayout.h"

namespace cauldron {

class Scene;

// Makes the nodes that the data files describe, with copies of their look components, in the
// files' order. The game's components are attached afterwards by the scene builders.
class SceneBlueprint {
  public:
    static void Build(Scene& scene, const SceneLayout& layout);
    // The picture list of this name, which must hold `count` pictures; throws SceneWiringError.
    static const std::vector<Picture>& Pictures(const SceneLayout& layout, std::string_view name,
                                                std::size_t count);
};

}  // namespace cauldron
