#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace cauldron {

// One node of the workshop as authored under data/scene/: its name, whether it starts shown,
// its place, the look components it carries (ready-made prototypes that the scene copies onto
// the node) and its children. The game's own components are not here: the scene code attaches
// them to the nodes by path.
struct NodeBlueprint {
    std::string name;
    bool active = true;
    // A user-interface root under a world node (the canvas); its children are user interface.
    bool canvas = false;
    // Whether the node is a user-interface rectangle (it or a node above it is a canvas).
    bool ui = false;
    Transform transform;
    RectTransform rect;
    std::vector<std::unique_ptr<Component>> components;
    // The child, by a path relative to this node, that the node's scroll view scrolls; empty
    // when the node has no scroll view.
    std::string scrollContent;
    std::vector<NodeBlueprint> children;
};

// A group of nodes one file adds under a parent that an earlier file (or the same file)
// made; an empty parent path is the scene's root.
struct SceneAttachment {
    std::string file;  // as messages name it, e.g. "data/scene/brewing.json"
    std::string parentPath;
    std::vector<NodeBlueprint> nodes;
};

// The whole authored node tree of the workshop, in the order the files are listed: later
// attachments come after earlier ones among their parent's children, so a file listed later
// draws over one listed earlier.
struct SceneLayout {
    std::vector<SceneAttachment> attachments;
    // Named lists of pictures that the game's components switch between (the pot of each
    // cauldron level, the quality badges), from the files' "pictures" sections.
    std::map<std::string, std::vector<Picture>> pictureLists;
};

}  // namespace cauldron
