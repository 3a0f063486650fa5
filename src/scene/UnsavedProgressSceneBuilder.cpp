#include "scene/UnsavedProgressSceneBuilder.h"

#include "persistence/UnsavedProgressNotice.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "scene/SceneContext.h"
#include "scene/UiKit.h"

namespace cauldron {

UnsavedProgressNotice& UnsavedProgressSceneBuilder::Build(SceneContext& ctx) {
    Node& holder = ctx.canvas->AddChild("UnsavedProgress");
    holder.rect = RectTransform::Stretch();
    auto& notice = holder.AddComponent<UnsavedProgressNotice>();
    Node& window = UiKit::Panel(holder, "Window",
                                RectTransform::At({0.5f, 0.0f}, {0.0f, 420.0f}, {1000.0f, 330.0f}));
    Node& text = UiKit::Text(window, "Message", RectTransform::Stretch(40, 30, 300, 30), "", 38.0f);
    Node& ok = UiKit::TextButton(window, "OK",
                                 RectTransform::At({1.0f, 0.5f}, {-50.0f, 0.0f}, {220.0f, 120.0f}),
                                 "OK", UiKit::ButtonKind::Green);
    ok.GetComponent<Button>()->AddListener([&notice] { notice.Close(); });
    window.SetActive(false);
    notice.window = &window;
    notice.message = text.GetComponent<Label>();
    return notice;
}

}  // namespace cauldron
