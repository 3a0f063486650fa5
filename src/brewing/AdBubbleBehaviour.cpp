/*
 * Moves one bubble upward with a sideways wobble until a timer or a tap ends it. Awake resolves
 * what the bubble needs and starts the LifeTime routine, while Update places the node each frame
 * from `postion` and `tempPos`, so GetPosition has to supply the spawn point before the first
 * Update. LifeTime and OnTap both burst and destroy the node, and OnDestroy then hides the label.
 */
#include "brewing/AdBubbleBehaviour.h"

#include <algorithm>
#include <cmath>

#include "ads/RewardAd.h"
#include "brewing/BubbleBehaiviour.h"
#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Rect.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

void AdBubbleBehaviour::Awake() {
    audioManager = GetScene().FindObjectOfType<AudioManager>();
    rewardedAd = GetScene().FindObjectOfType<RewardAd>(true);
    if (auto* sprite = GetNode().GetComponent<SpriteRenderer>()) {
        sprite->onTap.Subscribe<&AdBubbleBehaviour::OnTap>(this);
    }
    const GameSettings* settings = GameSettings::Find(GetScene());
    const bool relaxed = settings != nullptr && settings->relaxedBubbles;
    // Fixed here for the bubble's whole life: a BubbleLifeTime of 6 gives 12 s when relaxed.
    lifeTime_ = static_cast<double>(BubbleLifeTime) * (relaxed ? 2.0 : 1.0);
    riseSpeed_ = relaxed ? ySpeed * 0.5f : ySpeed;
    StartRoutine(LifeTime());
}

void AdBubbleBehaviour::GetPosition(Vector3 pos) {
    postion = pos;
    tempPos = pos;
}

Routine AdBubbleBehaviour::LifeTime() {
    co_await Wait{lifeTime_};
    if (audioManager != nullptr)
        audioManager->Play("BubbleTap");
    BubbleBehaiviour::Burst(GetNode(), burstParticle, GetNode().WorldPosition(), nullptr);
    GetScene().Destroy(GetNode());
}

void AdBubbleBehaviour::Update() {
    const float dt = static_cast<float>(GetPlatform().clock.DeltaTime());
    const float now = static_cast<float>(GetPlatform().clock.Time());
    tempPos.y += riseSpeed_ * dt;
    if (keepBelow != nullptr) {
        // Canvas y runs down and world y up, in proportion: two points give the scale.
        const Vector2 base = GetScene().WorldToCanvas({tempPos.x, 0.0f, postion.z});
        const Vector2 unit = GetScene().WorldToCanvas({tempPos.x, 1.0f, postion.z});
        const float perUnit = base.y - unit.y;
        const Rect bar = keepBelow->CanvasRect();
        if (perUnit > 0.0f) {
            // With base.y 1000, unit.y 900, the bar's lower edge at 140 and clearance 60, this is
            // (1000 - 200) / 100 - 0.375 = 7.625 world units for the centre.
            const float highest = (base.y - (bar.y + bar.h + clearance)) / perUnit - radius;
            tempPos.y = std::min(tempPos.y, highest);
        }
    }
    // The wobble's phase runs from the authored start time, not from the bubble's birth.
    tempPos.x = postion.x + amplitude * std::sin((now - startTime) * speed);
    GetNode().SetWorldPosition({tempPos.x, tempPos.y, postion.z});
    if (label != nullptr) {
        const Vector2 at = GetScene().WorldToCanvas(GetNode().WorldPosition());
        const Vector2 size = label->rect.sizeDelta;
        // Half the size is taken off to turn a centre into a corner: at.x 500 and width 200 give
        // 400.
        label->rect.anchoredPosition = {at.x - size.x * 0.5f, at.y + labelBelow - size.y * 0.5f};
        // Shown only once placed, so it never appears at a previous bubble's spot.
        if (!label->ActiveSelf())
            label->SetActive(true);
    }
}

void AdBubbleBehaviour::OnDestroy() {
    if (label != nullptr && !label->IsDestroyed())
        label->SetActive(false);
}

void AdBubbleBehaviour::OnTap() {
    BubbleBehaiviour::Burst(GetNode(), burstParticle, GetNode().WorldPosition(), nullptr);
    // Ends the pending LifeTime, which would otherwise burst the bubble a second time.
    StopAllRoutines();
    if (rewardedAd != nullptr)
        rewardedAd->OnAdButtonTap();
    GetScene().Destroy(GetNode());
}

}  // namespace cauldron
