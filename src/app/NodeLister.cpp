#include "app/NodeLister.h"

#include <ostream>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace cauldron {

namespace {

void PrintTree(const Node& node, std::ostream& out) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = *node.Child(i);
        if (child.IsDestroyed())
            continue;
        out << (child.ActiveInHierarchy() ? "shown " : "hidden ") << child.Path() << '\n';
        PrintTree(child, out);
    }
}

}  // namespace

void NodeLister::Print(const Scene& scene, std::ostream& out) {
    PrintTree(scene.Root(), out);
}

}  // namespace cauldron
