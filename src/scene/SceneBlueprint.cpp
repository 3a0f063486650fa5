/*
 * Turns the described layout into live nodes: each attachment names a parent, and Make builds the
 * node trees under it, a node before its children. The parent is looked up when its attachment is
 * reached, so it may be a node that an earlier attachment made. Pictures stands apart and hands
 * the builders a named picture list of a checked length. Data that does not fit throws
 * SceneWiringError.
 */
#include "scene/SceneBlueprint.h"

#include <string>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scene/SceneLookup.h"

namespace cauldron {

namespace {

void Make(Node& parent, const NodeBlueprint& blueprint) {
    Node& node =
        blueprint.canvas ? parent.AddUiChild(blueprint.name) : parent.AddChild(blueprint.name);
    // A canvas keeps the rect it was created with; one given in its blueprint is not applied.
    if (blueprint.ui && !blueprint.canvas)
        node.rect = blueprint.rect;
    if (!blueprint.ui)
        node.transform = blueprint.transform;
    // The node gets its own copy, so the blueprint stays unchanged and can be built from again.
    for (const auto& component : blueprint.components)
        node.AddComponent(component->Clone());
    for (const NodeBlueprint& child : blueprint.children)
        Make(node, child);
    // The path is relative to this node and can name one of its descendants, so it is resolved
    // only after the children exist.
    if (!blueprint.scrollContent.empty()) {
        SceneLookup::Get<ScrollView>(node).content =
            &SceneLookup::Below(node, blueprint.scrollContent);
    }
    // Hidden last, as a node is hidden once it is whole.
    if (!blueprint.active)
        node.SetActive(false);
}

}  // namespace

const std::vector<Picture>& SceneBlueprint::Pictures(const SceneLayout& layout,
                                                     std::string_view name, std::size_t count) {
    const auto found = layout.pictureLists.find(std::string(name));
    if (found == layout.pictureLists.end()) {
        throw SceneWiringError("scene: no file under data/scene/ gives the pictures \"" +
                               std::string(name) + "\", which the game needs");
    }
    if (found->second.size() != count) {
        // A list of 3 pictures asked for as 4 stops here, so callers can index up to count - 1
        // without checking.
        throw SceneWiringError("scene: the pictures \"" + std::string(name) + "\" are " +
                               std::to_string(found->second.size()) + "; the game needs " +
                               std::to_string(count));
    }
    // The reference points into the layout and is good only while the layout lives.
    return found->second;
}

void SceneBlueprint::Build(Scene& scene, const SceneLayout& layout) {
    const SceneLookup lookup(scene.Root());
    for (const SceneAttachment& attachment : layout.attachments) {
        Node& parent = lookup.At(attachment.parentPath);
        for (const NodeBlueprint& node : attachment.nodes)
            Make(parent, node);
    }
}

}  // namespace cauldron
