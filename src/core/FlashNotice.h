#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class AudioManager;
class Label;
class Node;

// A short line over the workshop that goes by itself: for what the game refused or did where
// nothing else on screen changes (too few coins for a row, say). It lets every tap through.
// What an ingredient or potion tap is told while the cauldron boils.
inline constexpr const char* kBoilingText = "The cauldron is boiling: wait for the potion.";

class FlashNotice : public ComponentOf<FlashNotice> {
  public:
    Node* banner = nullptr;
    Label* message = nullptr;
    AudioManager* audioManager = nullptr;
    // Seconds a line stays up.
    double seconds = 2.5;

    // Shows the line (replacing the one up) and plays the cue, when one is named.
    void Show(const std::string& text, const std::string& cue = "");
    void Update() override;
    bool IsShown() const;

  private:
    double left_ = 0.0;
};

}  // namespace cauldron
