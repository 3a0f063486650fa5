#pragma once

#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace cauldron {

class AudioManager;
class Label;
class Node;

// A short line over the workshop that goes by itself: for what the game refused or did where
// nothing else on screen changes (too few coins for a row, a quest's reward paid). It lets
// every tap through. A refusal reads in the authored warning colour, good news in its own.
// What an ingredient or potion tap is told while the cauldron boils.
inline constexpr const char* kBoilingText = "The cauldron is boiling: wait for the potion.";

class FlashNotice : public ComponentOf<FlashNotice> {
  public:
    Node* banner = nullptr;
    Label* message = nullptr;
    AudioManager* audioManager = nullptr;
    // Seconds a line stays up; good news is longer, as it says more.
    double seconds = 2.5;
    double newsSeconds = 3.5;
    Color newsColor{0.14f, 0.36f, 0.12f, 1.0f};
    // Canvas pixels good news stands higher than a refusal: a refusal sits low over the list
    // that was tapped, news clear of the text a quest's visitor is saying.
    float newsLift = 360.0f;

    // A note reads as news but stands where a refusal does, for a line that must leave what
    // shows above it in view (the card of a finished brew).
    enum class Tone { Warning, News, Note };

    // Shows the line (replacing the one up) and plays the cue, when one is named.
    void Show(const std::string& text, const std::string& cue = "", Tone tone = Tone::Warning);
    void Update() override;
    bool IsShown() const;

  private:
    double left_ = 0.0;
    // The message's authored colour and the banner's authored place, the warning's.
    std::optional<Color> warningColor_;
    std::optional<float> warningY_;
};

}  // namespace cauldron
