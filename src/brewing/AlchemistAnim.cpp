/*
 * Plays the throw of an ingredient and answers the key frames of the character's clips. The
 * inventory's event enters at AnimateCharOnAddItem, which raises the shared isAnimatingThrow flag,
 * shows the item and sets the animator's trigger. Update then moves the item along its arc each
 * frame until AnimationFinished, called by the clip or by Update itself, lowers the flag and puts
 * the item back. Awake must find the animator and set the hooks before a clip can call them.
 */
#include "brewing/AlchemistAnim.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/Item.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/SpriteRenderer.h"
#include "progression/Achivements_UI.h"
#include "trade/UI_Inventory.h"

namespace cauldron {

bool AlchemistAnim::isAnimatingThrow = false;

// The item node, its renderer and the animator stay null in the copy, so it does not drive the
// original's. Awake then looks for an animator on the copy's own node.
AlchemistAnim::AlchemistAnim(const AlchemistAnim& other)
    : ComponentOf<AlchemistAnim>(other),
      audioManager(other.audioManager),
      itemInventory(other.itemInventory),
      achivements(other.achivements),
      throwClip(other.throwClip) {}

// The flag is shared by all instances, so the destructor clears it only for one that is still
// subscribed; freeing a copy that never started does not end another's throw.
AlchemistAnim::~AlchemistAnim() {
    // The scene's teardown frees components without OnDestroy; a throw under way ends with the
    // run, so the next run's panel does not start blocked.
    if (subscribed_)
        isAnimatingThrow = false;
}

void AlchemistAnim::Play(const char* cue) const {
    if (audioManager != nullptr)
        audioManager->Play(cue);
}

void AlchemistAnim::Awake() {
    isAnimatingThrow = false;
    if (animator == nullptr)
        animator = GetNode().GetComponent<Animator>();
    // Without an animator no hook is set, yet a throw still ends: the next Update sees the null
    // and finishes it.
    if (animator == nullptr)
        return;
    animator->SetHook("AnimationFinished", [this] { AnimationFinished(); });
    animator->SetHook("Splash", [this] { Splash(); });
    animator->SetHook("TurnPage", [this] { TurnPage(); });
    animator->SetHook("TakeBook", [this] { TakeBook(); });
    animator->SetHook("ReadAnim", [this] { ReadAnim(); });
}

void AlchemistAnim::Start() {
    if (itemToThrow != nullptr) {
        // The resting place has to be read before the first throw moves the item, since each
        // flight starts from it and AnimationFinished returns the item to it.
        hand_ = itemToThrow->transform.localPosition;
        rendererItem = itemToThrow->GetComponent<SpriteRenderer>();
        itemToThrow->SetActive(false);
    }
    if (itemInventory != nullptr && !subscribed_) {
        itemInventory->OnItemAddToBoil.Subscribe<&AlchemistAnim::AnimateCharOnAddItem>(this);
        subscribed_ = true;
    }
}

void AlchemistAnim::Update() {
    if (!isAnimatingThrow)
        return;
    if (animator == nullptr || !animator->IsActiveAndEnabled()) {
        AnimationFinished();
        return;
    }
    // Until the controller takes the trigger the throw has not begun; once it is in another
    // clip the throw was cut short before its end key.
    if (!animator->TriggerPending("ItemToBoil") && animator->CurrentClip() != throwClip) {
        AnimationFinished();
        return;
    }
    Fly();
}

void AlchemistAnim::Fly() {
    // Relies on Update having checked that animator is not null. While the trigger is still
    // pending the item waits in the hand.
    if (itemToThrow == nullptr || animator->CurrentClip() != throwClip)
        return;
    const float t =
        flightTime > 0.0f ? std::clamp(animator->ClipTime() / flightTime, 0.0f, 1.0f) : 1.0f;
    // The factor 4 makes the lift peak at exactly arcHeight when t is 0.5. With the defaults, 0.1
    // s into the clip t is 0.25 and the lift 0.5 * 4 * 0.25 * 0.75 = 0.375. Past flightTime t
    // stays at 1, so the item rests at flightEnd until the throw finishes.
    const float lift = arcHeight * 4.0f * t * (1.0f - t);
    itemToThrow->transform.localPosition = {hand_.x + (flightEnd.x - hand_.x) * t,
                                            hand_.y + (flightEnd.y - hand_.y) * t + lift, hand_.z};
}

void AlchemistAnim::OnDestroy() {
    Unsubscribe();
    isAnimatingThrow = false;
}

void AlchemistAnim::Unsubscribe() {
    if (subscribed_ && itemInventory != nullptr)
        itemInventory->OnItemAddToBoil.Unsubscribe<&AlchemistAnim::AnimateCharOnAddItem>(this);
    // Cleared so that a second call does nothing and the destructor leaves the shared flag alone.
    subscribed_ = false;
}

void AlchemistAnim::AnimateCharOnAddItem(Item& item) {
    // Raised even when there is no animator; Update lowers it again on its next run.
    isAnimatingThrow = true;
    if (itemToThrow != nullptr)
        itemToThrow->SetActive(true);
    if (rendererItem != nullptr)
        rendererItem->picture = item.Icon;
    if (animator != nullptr)
        animator->SetTrigger("ItemToBoil");
}

// Only resets state, so it does no harm when the clip's end key and Update's own checks both lead
// here.
void AlchemistAnim::AnimationFinished() {
    isAnimatingThrow = false;
    if (itemToThrow != nullptr) {
        itemToThrow->SetActive(false);
        itemToThrow->transform.localPosition = hand_;
    }
}

void AlchemistAnim::Splash() {
    Play("Splash");
}

void AlchemistAnim::TurnPage() {
    Play("TurnPage");
}

void AlchemistAnim::TakeBook() {
    Play("Take");
}

void AlchemistAnim::ReadAnim() {
    if (achivements != nullptr)
        achivements->OpenAchivements_End();
}

}  // namespace cauldron
