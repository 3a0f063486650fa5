#pragma once

#include "quests/TaskManager.h"

namespace cauldron {

// The quest giver who plays the Knight.
class Knight : public QuestGiverOf<Knight> {
  public:
    // The same voice as textTyping, kept under the name every quest giver gives it.
    AudioSource* textTypingSound = nullptr;

    void Start() override;
};

}  // namespace cauldron
