#pragma once

#include <functional>
#include <string>

#include "quests/TaskManager.h"

namespace cauldron {

// The quest giver who plays the Zombie, the first visitor of every game. Its start-up also
// restores every character's progress from the save, before it joins the roster and before
// the roster builds its rows from those characters.
class Zombie : public QuestGiverOf<Zombie> {
  public:
    AudioSource* textTypingSound = nullptr;
    // Applies the part of the save that the word names (the save manager's LoadGame).
    std::function<void(const std::string&)> loadGame;

    void Start() override;
};

}  // namespace cauldron
