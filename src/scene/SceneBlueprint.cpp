#include "scene/SceneBlueprint.h"

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scene/SceneLookup.h"

namespace cauldron {

namespace {

void Make(Node& parent, const NodeBlueprint& blueprint) {
    Node& node =
        blueprint.canvas ? parent.AddUiChild(blueprint.name) : parent.AddChild(blueprint.name);
    if (blueprint.ui && !blueprint.canvas)
        node.rect = blueprint.rect;
    if (!blueprint.ui)
        node.transform = blueprint.transform;
    for (const auto& component : blueprint.components)
        node.AddComponent(component->Clone());
    for (const NodeBlueprint& child : blueprint.children)
        Make(node, child);
    if (!blueprint.scrollContent.empty()) {
        SceneLookup::Get<ScrollView>(node).content =
            &SceneLookup::Below(node, blueprint.scrollContent);
    }
    // Hidden last, as a node is hidden once it is whole.
    if (!blueprint.active)
        node.SetActive(false);
}

}  // namespace

void SceneBlueprint::Build(Scene& scene, const SceneLayout& layout) {
    const SceneLookup lookup(scene.Root());
    for (const SceneAttachment& attachment : layout.attachments) {
        Node& parent = lookup.At(attachment.parentPath);
        for (const NodeBlueprint& node : attachment.nodes)
            Make(parent, node);
    }
}

}  // namespace cauldron
