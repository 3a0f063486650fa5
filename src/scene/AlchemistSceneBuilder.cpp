#include "scene/AlchemistSceneBuilder.h"

#include "brewing/AlchemistAnim.h"
#include "content/GameContent.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/SpriteRenderer.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "scene/StartupOrder.h"
#include "trade/UI_Inventory.h"

namespace cauldron {

void AlchemistSceneBuilder::Build(SceneContext& ctx) {
    if (ctx.alchemist == nullptr)
        return;
    Node& alchemist = *ctx.alchemist;
    // The ingredient in his hand, from data/scene/alchemist.json: at the raised hand of the
    // throwing pose, drawn over the cauldron's rim. Its sprite shows the ingredient, so it must
    // have one.
    Node& item = SceneLookup::Below(alchemist, "ItemToThrow");
    SceneLookup::Get<SpriteRenderer>(item);

    // The hooks are set in the component's first pass, before the controller enters its first
    // clip there, so the component goes on first.
    auto& anim = alchemist.AddComponent<AlchemistAnim>();
    anim.order = StartupOrderOf("AlchemistAnim");
    auto& animator = alchemist.AddComponent<Animator>();
    if (ctx.content != nullptr) {
        for (const Animator::Clip& clip : ctx.content->AlchemistClips().clips)
            animator.AddClip(clip);
        for (const Animator::Transition& t : ctx.content->AlchemistClips().transitions) {
            animator.AddTransition(t);
            if (t.trigger == "ItemToBoil")
                anim.throwClip = t.to;
        }
    }
    anim.audioManager = ctx.audioManager;
    anim.itemInventory = ctx.uiInventory;
    anim.itemToThrow = &item;
    // Into the middle of the water, wherever the scene puts it (without water it stays in hand).
    anim.flightEnd = item.transform.localPosition;
    if (Node* water = ctx.cauldron != nullptr ? ctx.cauldron->Find("Water") : nullptr) {
        const Vector3 to = water->WorldPosition();
        const Vector3 from = alchemist.WorldPosition();
        anim.flightEnd = {to.x - from.x, to.y - from.y, 0.0f};
    }
    anim.animator = &animator;
    if (ctx.uiInventory != nullptr)
        ctx.uiInventory->isAnimatingThrow = &AlchemistAnim::isAnimatingThrow;
    ctx.alchemistAnimator = &animator;
    ctx.alchemistAnim = &anim;
}

}  // namespace cauldron
