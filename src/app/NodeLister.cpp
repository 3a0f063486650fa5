#include "app/NodeLister.h"

#include <ostream>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace cauldron {

namespace {

void PrintTree(const Scene& scene, const Node& node, std::ostream& out) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.Child(i);
        // A node on its way out would be a path that no script line can reach.
        if (child.IsDestroyed() || scene.IsQueuedForDestruction(child))
            continue;
        out << (child.ActiveInHierarchy() ? "shown " : "hidden ") << child.Path() << '\n';
        PrintTree(scene, child, out);
    }
}

}  // namespace

void NodeLister::Print(const Scene& scene, std::ostream& out) {
    PrintTree(scene, scene.Root(), out);
}

}  // namespace cauldron
