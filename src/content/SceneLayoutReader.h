#pragma once

#include <filesystem>

#include "content/SceneLayout.h"

namespace cauldron {

// Reads the workshop's node tree from data/scene/: index.json lists the files in the order
// their nodes are added, and each file attaches nodes under parent paths. Everything is checked
// before the scene is built: an unknown field, a value of the wrong kind, a picture or sound
// that is not in the assets folder, two siblings of one name (paths must name one node), or a
// parent path that no earlier node has stops start-up with one line naming the file, the node
// path and the field.
class SceneLayoutReader {
  public:
    static constexpr const char* kIndexFile = "index.json";

    // Throws ContentError on the first fault.
    static SceneLayout Load(const std::filesystem::path& sceneFolder,
                            const std::filesystem::path& assetsFolder);
};

}  // namespace cauldron
