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

    void Start() override;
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
};

}  // namespace cauldron
