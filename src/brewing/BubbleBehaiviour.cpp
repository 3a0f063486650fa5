/*
 * Runs one bubble from its birth to its burst. Awake starts the lifetime and growth routines,
 * GetScripts, GetRightColor and GetPosition supply the game objects, colour and place, and Update
 * moves the bubble. A tap or the end of its life settles the mark in isBadBall and judged and
 * tells the mini-game, while the end of the boil bursts the bubble without judging it. Each of
 * these endings goes through Hide, which deactivates the node but does not destroy it.
 */
#include "brewing/BubbleBehaiviour.h"

#include <cmath>

#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/BubbleShapes.h"
#include "core/GameSettings.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

void BubbleBehaiviour::Awake() {
    audioManager = GetScene().FindObjectOfType<AudioManager>();
    renderer = GetNode().GetComponent<SpriteRenderer>();
    if (renderer != nullptr) {
        renderer->onTap.Subscribe<&BubbleBehaiviour::OnTap>(this);
    }
    if (Node* mark = GetNode().Find("Shape"))
        mark_ = mark->GetComponent<SpriteRenderer>();
    const GameSettings* settings = GameSettings::Find(GetScene());
    const bool relaxed = settings != nullptr && settings->relaxedBubbles;
    // With the default values a bubble rises 1.0 a second for 4 s, or 0.5 a second for 8 s when
    // relaxed, and covers 4 units either way. Both values must be set before BubbleDisable is
    // started, as its wait reads lifeTime_.
    lifeTime_ = relaxed ? BubbleLifeTime * 2.0f : BubbleLifeTime;
    riseSpeed_ = relaxed ? ySpeed * 0.5f : ySpeed;
    StartRoutine(BubbleDisable());
    scale = {0.0f, 0.0f, 0.0f};
    GetNode().transform.localScale = scale;
    SetRandomProperties();
    startTime = static_cast<float>(GetPlatform().clock.Time());
}

void BubbleBehaiviour::OnDestroy() {
    if (subscribed_ && progressPotion != nullptr) {
        progressPotion->OnPotionBoiled.Unsubscribe<&BubbleBehaiviour::OnPotionBoiled>(this);
        subscribed_ = false;
    }
}

// Changes the current values in place, so a second call would compound the scale and start another
// growth routine. From the default 0.6 the full size becomes 0.72, 0.48 or 0.6, with equal
// chances.
void BubbleBehaiviour::SetRandomProperties() {
    RandomSource& random = GetPlatform().random;
    // A negative amplitude mirrors the wobble, so about half the bubbles swing to the left first.
    if (random.Range(0, 2) == 0)
        amplitude = -amplitude;
    switch (random.Range(0, 3)) {
        case 0:
            baseScale = baseScale * 1.2f;
            break;
        case 1:
            baseScale = baseScale * 0.8f;
            break;
        default:
            break;
    }
    StartRoutine(BubbleScaling());
}

void BubbleBehaiviour::GetScripts(ProgressOfMakingPotine* progress, MiniGameWhenBoil* mini) {
    progressPotion = progress;
    miniGames = mini;
    if (progressPotion != nullptr && !subscribed_) {
        progressPotion->OnPotionBoiled.Subscribe<&BubbleBehaiviour::OnPotionBoiled>(this);
        subscribed_ = true;
    }
}

// The upper bound of Range is exclusive, so pick is 0, 1 or 2 and about two bubbles in three get
// the right colour.
void BubbleBehaiviour::GetRightColor(Color RightColor, const std::vector<Color>* WrongColors) {
    rightColor = RightColor;
    wrongColors = WrongColors;
    RandomSource& random = GetPlatform().random;
    const int pick = random.Range(0, 3);
    Color chosen = rightColor;
    if (pick == 2 && wrongColors != nullptr && !wrongColors->empty()) {
        chosen = (*wrongColors)[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(wrongColors->size())))];
        isRightColor = false;
    } else {
        // A recipe without wrong colours can only raise right bubbles.
        isRightColor = true;
    }
    if (renderer != nullptr)
        renderer->color = chosen;
    // Given the colour actually shown, not the right one, so the mark always agrees with what the
    // player sees.
    ShowShape(chosen);
}

void BubbleBehaiviour::ShowShape(const Color& shown) {
    if (mark_ == nullptr)
        return;
    const BubbleShape* shape = shapes != nullptr ? shapes->For(shown) : nullptr;
    if (shape != nullptr)
        mark_->picture = shape->picture;
    mark_->GetNode().SetActive(shape != nullptr);
}

void BubbleBehaiviour::GetPosition(Vector3 pos) {
    postion = pos;
    tempPos = pos;
}

// Adds 0.01 per wait, so a full size of 0.6 takes about sixty steps. It stops before applying a
// value that reaches baseScale.x, which leaves the bubble just under that size.
Routine BubbleBehaiviour::BubbleScaling() {
    float s = 0.0f;
    for (;;) {
        co_await Wait{0.01};
        s += 0.01f;
        if (s >= baseScale.x)
            co_return;
        scale = {s, s, s};
        GetNode().transform.localScale = scale;
    }
}

Routine BubbleBehaiviour::BubbleDisable() {
    co_await Wait{lifeTime_};
    // A wrong bubble that gets away keeps isBadBall false: leaving it alone was the right play.
    if (isRightColor) {
        isBadBall = true;
        GetPlatform().log.Log("++");
    }
    // Set along with isBadBall before the mini-game is told, so that code run by that call reads
    // the final mark.
    judged = true;
    if (miniGames != nullptr)
        miniGames->BubbleJudged();
    if (audioManager != nullptr)
        audioManager->Play("BubbleTap");
    const Color c = renderer != nullptr ? renderer->color : Color::White();
    Burst(GetNode(), burstParticle, GetNode().WorldPosition(), &c);
    // Must stay the last step, because Hide stops this routine as well.
    Hide();
}

void BubbleBehaiviour::Update() {
    const float dt = static_cast<float>(GetPlatform().clock.DeltaTime());
    const float now = static_cast<float>(GetPlatform().clock.Time());
    tempPos.y += riseSpeed_ * dt;
    // Worked out afresh from the starting x and the time since birth, so the wobble does not drift
    // sideways, whereas the height is added up frame by frame.
    tempPos.x = postion.x + amplitude * std::sin((now - startTime) * speed);
    GetNode().SetWorldPosition({tempPos.x, tempPos.y, postion.z});
}

void BubbleBehaiviour::OnTap() {
    // A bubble that has already burst is inactive, so a late tap cannot judge it twice.
    if (!GetNode().ActiveInHierarchy())
        return;
    if (audioManager != nullptr)
        audioManager->Play("BubbleTap");
    const Color c = renderer != nullptr ? renderer->color : Color::White();
    Burst(GetNode(), burstParticle, GetNode().WorldPosition() - Vector3{1.0f, 0.5f, 0.0f}, &c);
    if (!isRightColor) {
        isBadBall = true;
        GetPlatform().log.Log("++");
    }
    judged = true;
    if (miniGames != nullptr)
        miniGames->BubbleJudged();
    Hide();
}

// Unsubscribing clears subscribed_, which keeps OnDestroy from doing it again. A bubble that burst
// earlier is still subscribed and gets here too, but makes no second sound or effect.
void BubbleBehaiviour::OnPotionBoiled(Component*) {
    if (progressPotion != nullptr && subscribed_) {
        progressPotion->OnPotionBoiled.Unsubscribe<&BubbleBehaiviour::OnPotionBoiled>(this);
        subscribed_ = false;
    }
    if (GetNode().ActiveInHierarchy()) {
        if (audioManager != nullptr)
            audioManager->Play("BubbleTap");
        const Color c = renderer != nullptr ? renderer->color : Color::White();
        Burst(GetNode(), burstParticle, GetNode().WorldPosition(), &c);
    }
    Hide();
}

void BubbleBehaiviour::Hide() {
    // Hiding ends the lifetime and growth routines too.
    StopAllRoutines();
    GetNode().SetActive(false);
}

void BubbleBehaiviour::Burst(Node& from, Node* burstTemplate, Vector3 at, const Color* color) {
    if (burstTemplate == nullptr)
        return;
    Scene& scene = from.GetScene();
    Node& burst = scene.Instantiate(*burstTemplate, at);
    burst.SetActive(true);
    if (auto* particles = burst.GetComponent<ParticleSystem>()) {
        if (color != nullptr)
            particles->startColor = *color;
        particles->Emit(14);
    }
    // The delay gives the particles a second to play before the copy is removed.
    scene.Destroy(burst, 1.0);
}

}  // namespace cauldron
