#include "scene/AlchemistSceneBuilder.h"

#include "brewing/AlchemistAnim.h"
#include "content/GameContent.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/SpriteRenderer.h"
#include "scene/SceneContext.h"
#include "trade/UI_Inventory.h"

namespace cauldron {

namespace {

// The raised hand of the throwing pose, at (328, 116) of the 360x560 picture, as a share of
// the picture from its centre.
constexpr Vector2 kHandShare{328.0f / 360.0f - 0.5f, 0.5f - 116.0f / 560.0f};
constexpr float kItemSize = 0.42f;

}  // namespace

void AlchemistSceneBuilder::Build(SceneContext& ctx) {
    if (ctx.alchemist == nullptr)
        return;
    Node& alchemist = *ctx.alchemist;
    const auto* figure = alchemist.GetComponent<SpriteRenderer>();
    const Vector2 size = figure != nullptr ? figure->size : Vector2{1.0f, 1.0f};
    Node& item = alchemist.AddChild("ItemToThrow");
    item.transform.localPosition = {kHandShare.x * size.x, kHandShare.y * size.y, 0.0f};
    auto& sprite = item.AddComponent<SpriteRenderer>();
    sprite.size = {kItemSize, kItemSize};
    // Over the cauldron's rim, which stands in front of the alchemist's hand.
    sprite.sortingOrder = 5;

    // The hooks are set in the component's first pass, before the controller enters its first
    // clip there, so the component goes on first.
    auto& anim = alchemist.AddComponent<AlchemistAnim>();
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
