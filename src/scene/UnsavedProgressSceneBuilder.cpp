/*
 * Puts the notice component on the Canvas/UnsavedProgress node, connects it to the window and
 * message label below, and lets the OK button close it. The node tree must exist first, and the
 * listener refers to the notice for as long as the button can be pressed.
 */
#include "scene/UnsavedProgressSceneBuilder.h"

#include "persistence/UnsavedProgressNotice.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"

namespace cauldron {

UnsavedProgressNotice& UnsavedProgressSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    Node& holder = nodes.At("Canvas/UnsavedProgress");
    auto& notice = holder.AddComponent<UnsavedProgressNotice>();
    Node& window = SceneLookup::Below(holder, "Window");
    SceneLookup::Get<Button>(window, "OK").AddListener([&notice] { notice.Close(); });
    notice.window = &window;
    notice.message = &SceneLookup::Get<Label>(window, "Message");
    return notice;
}

}  // namespace cauldron
