/*
 * Releases bubbles while a potion boils and turns the player's mistakes into the potion's quality.
 * OnPotionBoiling queues the templates and starts SpawnBubbles, which takes them from the queue
 * one interval at a time. OnPotionBoiled stops the spawning, counts the bad bubbles, writes the
 * quality into the brew controller's finalResult and then raises GetCallBack, on which the
 * controller shows the result.
 */
#include "brewing/MiniGameWhenBoil.h"

#include "brewing/AdBubbleBehaviour.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

void MiniGameWhenBoil::Start() {
    if (progressPotion == nullptr)
        return;
    progressPotion->OnPotionBoiling.Subscribe<&MiniGameWhenBoil::OnPotionBoiling>(this);
    progressPotion->OnPotionBoiled.Subscribe<&MiniGameWhenBoil::OnPotionBoiled>(this);
}

float MiniGameWhenBoil::SpawnInterval(std::int32_t M, float N) {
    if (N < 1.0f)
        N = 1.0f;  // the content guarantees N >= 1; never divide by zero
    const auto whole = static_cast<float>(M / 10);
    // For M = 200 and N = 10 this is (20 - 2) / 10 = 1.8 seconds. The 11 normal bubbles then need
    // 19.8 seconds of waiting, just under the 20 seconds of the boil, with adDelay not counted. N
    // = 1 gives 0.
    return (whole - static_cast<float>(M) / N / 10.0f) / N;
}

std::int32_t MiniGameWhenBoil::QualityForShare(float share) {
    // The limits belong to the better grade. Out of 10 bubbles, 2 bad ones (20 %) give 4, 5 give
    // 3, 7 give 2 and 9 give 1.
    if (share <= 30.0f)
        return 4;
    if (share <= 60.0f)
        return 3;
    if (share <= 80.0f)
        return 2;
    // Above 100 % only when every one of the N + 1 bubbles went bad: the worst quality too.
    return 1;
}

void MiniGameWhenBoil::OnPotionBoiling(FinalResultFormula& formula) {
    Bubbles.clear();
    AllBubbles.clear();
    amountOfBadBubbles = 0.0f;
    currentPotionLvl = formula.lvlOfPoutine;
    rightColor = formula.PotionColor;
    // Points at the recipe's own list, so the recipe must stay alive while bubbles are still being
    // spawned.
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
        // A level outside 1 to 4 keeps the amount from the boil before.
        default:
            break;
    }
    // The advert bubble goes in first because SpawnBubbles treats the front of the queue as the
    // advert.
    Bubbles.push_back(AdBubble);
    const int normal = static_cast<int>(amountOfBubbles) + 1;
    for (int i = 0; i < normal; ++i)
        Bubbles.push_back(NormalBubble);
    // The brew controller sets maximum before it raises OnPotionBoiling; the interval depends on
    // that order.
    const std::int32_t M = progressPotion != nullptr ? progressPotion->maximum : 0;
    staticBubbleSpawnTime = SpawnInterval(M, amountOfBubbles);
    bubbleSpawnTime = staticBubbleSpawnTime;
    boilRunning_ = true;
    StopAllRoutines();
    StartRoutine(SpawnBubbles());
}

Routine MiniGameWhenBoil::SpawnBubbles() {
    co_await Wait{adDelay};
    RandomSource& random = GetPlatform().random;
    if (!Bubbles.empty()) {
        Node* templ = Bubbles.front();
        Bubbles.pop_front();
        const Vector3 point{random.Range(adMinX, adMaxX), spawnY, 0.0f};
        if (templ != nullptr) {
            Node& bubble = GetScene().Instantiate(*templ, point);
            bubble.SetActive(true);
            // The advert bubble is not added to AllBubbles, so it is neither judged nor destroyed
            // when the boil ends.
            if (auto* ad = bubble.GetComponent<AdBubbleBehaviour>())
                ad->GetPosition(point);
        }
    }
    while (!Bubbles.empty()) {
        bubbleSpawnTime = staticBubbleSpawnTime;
        co_await Wait{staticBubbleSpawnTime};
        Node* templ = Bubbles.front();
        Bubbles.pop_front();
        const Vector3 point{random.Range(normalMinX, normalMaxX), spawnY, 0.0f};
        if (templ == nullptr)
            continue;
        Node& bubble = GetScene().Instantiate(*templ, point);
        bubble.SetActive(true);
        AllBubbles.push_back(&bubble);
        if (auto* b = bubble.GetComponent<BubbleBehaiviour>()) {
            b->GetScripts(progressPotion, this);
            // The tint goes through the renderer that the bubble looks up in its Awake, so Awake
            // must have run by now.
            b->GetRightColor(rightColor, wrongColors);
            b->GetPosition(point);
        }
    }
}

void MiniGameWhenBoil::OnPotionBoiled(Component*) {
    StopAllRoutines();
    if (boilRunning_) {
        // Bubbles that were tapped or timed out are still in this list, merely inactive, so their
        // verdicts count as well.
        for (Node* bubble : AllBubbles) {
            if (auto* b = bubble->GetComponent<BubbleBehaiviour>(); b != nullptr && b->isBadBall) {
                amountOfBadBubbles += 1.0f;
            }
            GetScene().Destroy(*bubble);
        }
        AllBubbles.clear();
        const float n = amountOfBubbles >= 1.0f ? amountOfBubbles : 1.0f;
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
