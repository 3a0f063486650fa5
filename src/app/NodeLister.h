#pragma once

#include <iosfwd>

namespace cauldron {

class Scene;

// Prints every node of a scene, one a line: "shown PATH" or "hidden PATH" (hidden when the node
// or one above it is hidden).
class NodeLister {
  public:
    static void Print(const Scene& scene, std::ostream& out);
};

}  // namespace cauldron
