#pragma once

#include <cstdint>
#include <string>

#include "core/FinalResultFormula.h"
#include "platform/Component.h"

namespace cauldron {

class AudioManager;
class BoilingIngridients;
class FlashNotice;
class Image;
class Label;
class Node;
class ProgressOfMakingPotine;
struct RectTransform;
class Slider;
class TempretureRegulation;

// The thermometer on the wall beside the cauldron. Folded, it is a small thermometer the player
// taps to unfold; unfolded, it has the glass to slide, Start and Stop, and the score in words
// once stopped. It plays only at a resting cauldron: it will not start while a brew boils,
// something lies on the plates or an ingredient is on its way; laying an ingredient stops it
// (scored, and said on screen), and a brew that begins folds it away.
class UI_Thermometer : public ComponentOf<UI_Thermometer> {
  public:
    TempretureRegulation* regulation = nullptr;
    Slider* slider = nullptr;
    Node* folded = nullptr;  // the small thermometer that unfolds the panel
    Node* panel = nullptr;
    Node* startButton = nullptr;
    Node* stopButton = nullptr;
    Image* mercury = nullptr;       // the column, filled to the slider's level
    RectTransform* knob = nullptr;  // the handle at the column's top
    float mercuryEmpty = 0.0f;      // the column's fill at level 0 (the part in the bulb)
    Label* score = nullptr;         // the score in words after a stop
    Label* hint = nullptr;          // what to do next
    FlashNotice* notice = nullptr;
    AudioManager* audioManager = nullptr;
    ProgressOfMakingPotine* brew = nullptr;
    BoilingIngridients* plates = nullptr;
    // Set by the scene: true while the guided tour runs, which keeps the wall clear. Null: never.
    const bool* inTutorial = nullptr;

    // What the hint says before a first start, while regulating, and after a stop. The score
    // changes no brew, so the first words say what the game is for.
    static constexpr const char* kIdleHint =
        "Just for fun while the pot rests: press Start, then slide the heat until the fire "
        "burns just right.";
    static constexpr const char* kRunningHint = "Slide to find the right heat, then press Stop.";
    // Said on screen when the thermometer cannot start, or stops for a brew.
    static constexpr const char* kPlatesBusyText = "Finish the brew on the plates first.";
    static constexpr const char* kStoppedForBrewText = "The thermometer stopped for the brew.";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenThermometer();
    void CloseThermometer();
    void OnStartButtonClick();
    void OnStopButtonClick();

    // The words for the zone a stop ended in: "Perfect heat!" for 5, "A little too hot" (4)
    // down to "Far too hot" (1), "A little too cold" (-4) down to "Far too cold" (-1).
    static std::string ScoreWords(int zone);
    // The last stop's score, 1..5, or 0 before any stop.
    std::int32_t LastScore() const { return lastScore_; }

  private:
    // Why the cauldron is not at rest, or null when it is.
    const char* Busy() const;
    // Ends a regulation and shows its score.
    void Stop();
    void ShowControls();
    void OnItemLaid(const std::string& name, std::int32_t value);
    void OnPotionBoiling(FinalResultFormula& formula);

    std::int32_t lastScore_ = 0;
};

}  // namespace cauldron
