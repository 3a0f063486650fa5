#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/FinalResultFormula.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace cauldron {

class Node;
class ProgressOfMakingPotine;

// The bubble mini-game: while the cauldron boils, bubbles rise in the potion's colour or a
// wrong colour; at the end of the boil the share of bad bubbles (right ones missed, wrong ones
// tapped) sets the potion's quality from 4 (best) to 1.
class MiniGameWhenBoil : public ComponentOf<MiniGameWhenBoil> {
  public:
    ProgressOfMakingPotine* progressPotion = nullptr;
    Node* NormalBubble = nullptr;  // template, carries BubbleBehaiviour
    Node* AdBubble = nullptr;      // template, carries AdBubbleBehaviour
    std::int32_t currentPotionLvl = 0;
    Color rightColor;
    const std::vector<Color>* wrongColors = nullptr;
    std::int32_t minAmountLvl1 = 1, maxAmountLvl1 = 1;
    std::int32_t minAmountLvl2 = 1, maxAmountLvl2 = 1;
    std::int32_t minAmountLvl3 = 1, maxAmountLvl3 = 1;
    std::int32_t minAmountLvl4 = 1, maxAmountLvl4 = 1;
    float amountOfBadBubbles = 0.0f;
    // (sender) with empty arguments; raised once at the end of every boil, after the quality.
    Event<Component*> GetCallBack;
    std::deque<Node*> Bubbles;
    std::vector<Node*> AllBubbles;
    float bubbleSpawnTime = 0.0f;
    float staticBubbleSpawnTime = 0.0f;
    float amountOfBubbles = 0.0f;

    // Where bubbles rise from (authored).
    float adDelay = 0.5f;
    float spawnY = -1.94f;
    float normalMinX = -1.56f, normalMaxX = 1.5f;
    float adMinX = -0.56f, adMaxX = 0.5f;

    // How far the bubbles of the current boil have got, as a save keeps it: the bubbles drawn
    // (N), those already judged (tapped, or burst on their own) and how many of them went bad,
    // and whether the ad bubble has risen. A bubble still in the air is not judged yet.
    struct Tally {
        std::int32_t bubbles = 0;
        std::int32_t judged = 0;
        std::int32_t bad = 0;
        bool adOffered = false;
    };
    // Raised each time a bubble is judged.
    Event<> OnBubbleJudged;

    void Start() override;
    Tally Progress() const;
    // Goes on with a boil restored from an earlier run, after its start was announced again:
    // the judged bubbles keep their marks, and the rest (those that were in the air too) rise
    // anew; an ad bubble that already rose does not come again.
    void Resume(const Tally& tally);
    // A restored boil that had already ended: nothing is left to spawn or judge.
    void Settle();
    // Called by a bubble once its mark is final.
    void BubbleJudged();
    void OnPotionBoiling(FinalResultFormula& formula);
    void OnPotionBoiled(Component* sender);
    Routine SpawnBubbles();

    // The quality for a share of bad bubbles in per cent.
    static std::int32_t QualityForShare(float share);
    // The spawn interval for a boil of M ticks and N bubbles.
    static float SpawnInterval(std::int32_t M, float N);

  private:
    // False once a boil has been judged, until the next one starts.
    bool boilRunning_ = false;
    // What a restored boil brought along from the run before: bubbles judged then, and whether
    // its ad bubble had risen.
    std::int32_t judgedBefore_ = 0;
    bool adOffered_ = false;
};

}  // namespace cauldron
