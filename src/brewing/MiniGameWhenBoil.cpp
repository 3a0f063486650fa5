/*
 * Runs the bubbles of a boil and turns the bad ones into a quality. The start of a boil fills the
 * queue Bubbles and launches SpawnBubbles, which moves normal bubbles one by one into AllBubbles;
 * the end of the boil counts that list, grades the result and raises GetCallBack. Resume rebuilds
 * the queue from a saved tally, and Settle closes a boil without grading. The flag boilRunning_
 * ensures that a boil is graded once.
 */
#include "brewing/MiniGameWhenBoil.h"

#include <algorithm>

#include "brewing/AdBubbleBehaviour.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

void MiniGameWhenBoil::Start() {
    if (progressPotion == nullptr)
        return;
    progressPotion->OnPotionBoiling.Subscribe<&MiniGameWhenBoil::OnPotionBoiling>(this);
    progressPotion->OnPotionBoiled.Subscribe<&MiniGameWhenBoil::OnPotionBoiled>(this);
}

// M / 10 is an integer division, so 57 ticks count as 5. For M = 100 and N = 5 the interval is (10
// - 100 / 5 / 10) / 5 = 1.6, and the N + 1 = 6 normal bubbles take 9.6 in all, just under M / 10.
float MiniGameWhenBoil::SpawnInterval(std::int32_t M, float N) {
    if (N < 1.0f)
        N = 1.0f;  // the content guarantees N >= 1; never divide by zero
    const auto whole = static_cast<float>(M / 10);
    return (whole - static_cast<float>(M) / N / 10.0f) / N;
}

// Upper bounds are inclusive: exactly 30 % still earns 4, while 2 bad of 6, about 33.3 %, earns 3.
std::int32_t MiniGameWhenBoil::QualityForShare(float share) {
    if (share <= 30.0f)
        return 4;
    if (share <= 60.0f)
        return 3;
    if (share <= 80.0f)
        return 2;
    // Above 100 % only when every one of the N + 1 bubbles went bad: the worst quality too.
    return 1;
}

MiniGameWhenBoil::Tally MiniGameWhenBoil::Progress() const {
    Tally tally;
    tally.bubbles = static_cast<std::int32_t>(amountOfBubbles);
    tally.judged = judgedBefore_;
    // While a boil runs, this field holds just the bad bubbles carried over from a restored run;
    // those of this run are added in the loop below, and in the field itself at the end.
    tally.bad = static_cast<std::int32_t>(amountOfBadBubbles);
    tally.adOffered = adOffered_;
    if (!boilRunning_)
        return tally;
    for (Node* bubble : AllBubbles) {
        const auto* b = bubble != nullptr ? bubble->GetComponent<BubbleBehaiviour>() : nullptr;
        if (b == nullptr || !b->judged)
            continue;
        tally.judged += 1;
        tally.bad += b->isBadBall ? 1 : 0;
    }
    return tally;
}

// Replaces the queue and spawner that announcing the start has just set up, but relies on the
// colours that step took from the formula. A tally of 6 bubbles with 2 judged queues 7 - 2 = 5
// normal ones.
void MiniGameWhenBoil::Resume(const Tally& tally) {
    StopAllRoutines();
    for (Node* bubble : AllBubbles)
        GetScene().Destroy(*bubble);
    AllBubbles.clear();
    Bubbles.clear();
    // Outside input: kept to what a boil of this game can hold.
    amountOfBubbles = static_cast<float>(std::clamp(tally.bubbles, 1, 10000));
    const std::int32_t spawned = static_cast<std::int32_t>(amountOfBubbles) + 1;
    // Clamped before the bad count, which uses it as its upper limit: there cannot be more bad
    // bubbles than judged ones.
    judgedBefore_ = std::clamp(tally.judged, 0, spawned);
    amountOfBadBubbles = static_cast<float>(std::clamp(tally.bad, 0, judgedBefore_));
    adOffered_ = tally.adOffered;
    if (!adOffered_)
        Bubbles.push_back(AdBubble);
    for (std::int32_t i = judgedBefore_; i < spawned; ++i)
        Bubbles.push_back(NormalBubble);
    const std::int32_t M = progressPotion != nullptr ? progressPotion->maximum : 0;
    // Based on the full N, not on the remaining bubbles, so the restored boil keeps its pace.
    staticBubbleSpawnTime = SpawnInterval(M, amountOfBubbles);
    bubbleSpawnTime = staticBubbleSpawnTime;
    boilRunning_ = true;
    StartRoutine(SpawnBubbles());
}

void MiniGameWhenBoil::Settle() {
    StopAllRoutines();
    for (Node* bubble : AllBubbles)
        GetScene().Destroy(*bubble);
    AllBubbles.clear();
    Bubbles.clear();
    // With the flag down, a later OnPotionBoiled skips the grading and just raises GetCallBack.
    boilRunning_ = false;
}

// Bubbles are created during the boil, so listeners subscribe here once instead of to each bubble.
void MiniGameWhenBoil::BubbleJudged() {
    OnBubbleJudged.Raise();
}

void MiniGameWhenBoil::OnPotionBoiling(FinalResultFormula& formula) {
    Bubbles.clear();
    AllBubbles.clear();
    amountOfBadBubbles = 0.0f;
    judgedBefore_ = 0;
    adOffered_ = false;
    currentPotionLvl = formula.lvlOfPoutine;
    rightColor = formula.PotionColor;
    // Keeps a pointer into the formula, which therefore has to outlive the spawning of this boil's
    // bubbles.
    wrongColors = &formula.WrongColors;
    RandomSource& random = GetPlatform().random;
    switch (currentPotionLvl) {
        case 1:
            amountOfBubbles = static_cast<float>(random.Range(minAmountLvl1, maxAmountLvl1));
            break;
        case 2:
            amountOfBubbles = static_cast<float>(random.Range(minAmountLvl2, maxAmountLvl2));
            break;
        case 3:
            amountOfBubbles = static_cast<float>(random.Range(minAmountLvl3, maxAmountLvl3));
            break;
        case 4:
            amountOfBubbles = static_cast<float>(random.Range(minAmountLvl4, maxAmountLvl4));
            break;
        default:
            break;
    }
    // The ad bubble goes in first because SpawnBubbles looks for it at the front of the queue.
    Bubbles.push_back(AdBubble);
    const int normal = static_cast<int>(amountOfBubbles) + 1;
    for (int i = 0; i < normal; ++i)
        Bubbles.push_back(NormalBubble);
    const std::int32_t M = progressPotion != nullptr ? progressPotion->maximum : 0;
    staticBubbleSpawnTime = SpawnInterval(M, amountOfBubbles);
    bubbleSpawnTime = staticBubbleSpawnTime;
    boilRunning_ = true;
    // Stopping earlier routines first leaves a single spawner working on the queue.
    StopAllRoutines();
    StartRoutine(SpawnBubbles());
}

Routine MiniGameWhenBoil::SpawnBubbles() {
    co_await Wait{adDelay};
    RandomSource& random = GetPlatform().random;
    // A restored boil whose ad bubble already rose goes straight on with the normal ones.
    if (!Bubbles.empty() && Bubbles.front() == AdBubble) {
        Node* templ = Bubbles.front();
        Bubbles.pop_front();
        const Vector3 point{random.Range(adMinX, adMaxX), spawnY, 0.0f};
        adOffered_ = true;
        // The tour's first boil teaches the bubbles; a golden one offering an ad has no place
        // in that lesson. Its place is still drawn, so the boil's other numbers stay the same.
        if (templ != nullptr && !Tutorial::BubbleLesson) {
            // This bubble is not added to AllBubbles, so it counts neither in Progress nor in the
            // grade.
            Node& bubble = GetScene().Instantiate(*templ, point);
            bubble.SetActive(true);
            if (auto* ad = bubble.GetComponent<AdBubbleBehaviour>())
                ad->GetPosition(point);
        }
    }
    while (!Bubbles.empty()) {
        bubbleSpawnTime = staticBubbleSpawnTime;
        // The wait precedes each bubble, so the first normal one rises after adDelay plus one
        // interval.
        co_await Wait{staticBubbleSpawnTime};
        Node* templ = Bubbles.front();
        Bubbles.pop_front();
        // Drawn before the null check, so a missing template uses up a random number as well.
        const Vector3 point{random.Range(normalMinX, normalMaxX), spawnY, 0.0f};
        if (templ == nullptr)
            continue;
        Node& bubble = GetScene().Instantiate(*templ, point);
        bubble.SetActive(true);
        AllBubbles.push_back(&bubble);
        if (auto* b = bubble.GetComponent<BubbleBehaiviour>()) {
            b->GetScripts(progressPotion, this);
            b->GetRightColor(rightColor, wrongColors);
            b->GetPosition(point);
        }
    }
}

void MiniGameWhenBoil::OnPotionBoiled(Component*) {
    // Comes first so that no further bubble can rise while the boil is being judged.
    StopAllRoutines();
    if (boilRunning_) {
        for (Node* bubble : AllBubbles) {
            // Unlike Progress, this does not ask for judged: a bubble still in the air counts by
            // its current mark. The sum starts from the bad ones of a restored run.
            if (auto* b = bubble->GetComponent<BubbleBehaiviour>(); b != nullptr && b->isBadBall) {
                amountOfBadBubbles += 1.0f;
            }
            GetScene().Destroy(*bubble);
        }
        AllBubbles.clear();
        const float n = amountOfBubbles >= 1.0f ? amountOfBubbles : 1.0f;
        // With N = 5 and 2 bad bubbles the share is 40 %, hence quality 3. Bubbles still queued
        // add nothing to the bad count.
        const float share = (amountOfBadBubbles / n) * 100.0f;
        if (progressPotion != nullptr && progressPotion->finalResult != nullptr) {
            progressPotion->finalResult->QualityLvl = QualityForShare(share);
        }
        boilRunning_ = false;
    }
    // A second end of the same boil has nothing left to judge: the quality stands as graded.
    GetCallBack.Raise(this);
}

}  // namespace cauldron
