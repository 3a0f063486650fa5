#pragma once

#include "platform/Component.h"

namespace cauldron {

class Achivements_UI;
class Node;

// The mark on the achievements medallion while a complete collection's reward waits to be
// taken; it goes once every such reward is taken, and waits while the guided tour keeps the book
// shut. Lives on the medallion, which is always shown.
class RewardWaitingMark : public ComponentOf<RewardWaitingMark> {
  public:
    Achivements_UI* book = nullptr;
    Node* mark = nullptr;

    // Right from the start: the loaded achievements may already wait.
    void Start() override { Update(); }
    void Update() override;
};

}  // namespace cauldron
