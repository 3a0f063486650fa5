/*
 * Puts a QuitPrompt on the quit box node, hands it its window and the sound registry, and routes
 * the Quit and Stay buttons to it; a missing node or button throws SceneWiringError.
 */
#include "scene/QuitSceneBuilder.h"

#include "core/QuitPrompt.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"

namespace cauldron {

void QuitSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    Node& holder = nodes.At("Canvas/QuitBox");
    auto& prompt = holder.AddComponent<QuitPrompt>();
    Node& window = SceneLookup::Below(holder, "Window");
    prompt.window = &window;
    prompt.audioManager = ctx.audioManager;
    // The listener keeps a reference to the prompt, so the component must outlive any click on the
    // button.
    SceneLookup::Get<Button>(window, "Panel/Quit").AddListener([&prompt] {
        prompt.OnQuitButtonClick();
    });
    SceneLookup::Get<Button>(window, "Panel/Stay").AddListener([&prompt] {
        prompt.OnStayButtonClick();
    });
}

}  // namespace cauldron
