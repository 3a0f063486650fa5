/*
 * Connects the thermometer's panel, buttons and texts to the regulation and keeps it out of the
 * way of brewing. Opening and starting both ask Busy first, and a regulation that ends with a
 * score goes through Stop, which fetches the score, writes the words and refreshes the buttons.
 * Events from the plates and from the brew can end a regulation from outside. Update only mirrors
 * state each frame: the folded thermometer's visibility, the mercury and the knob.
 */
#include "brewing/UI_Thermometer.h"

#include "brewing/AlchemistAnim.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "brewing/TempretureRegulation.h"
#include "core/AudioManager.h"
#include "core/FlashNotice.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"

namespace cauldron {

void UI_Thermometer::Start() {
    if (brew != nullptr)
        brew->OnPotionBoiling.Subscribe<&UI_Thermometer::OnPotionBoiling>(this);
    if (plates != nullptr)
        plates->OnItemToGetPotine.Subscribe<&UI_Thermometer::OnItemLaid>(this);
    if (panel != nullptr)
        panel->SetActive(false);
    if (score != nullptr)
        score->text.clear();
    if (hint != nullptr)
        hint->text = kIdleHint;
    ShowControls();
}

// Mirrors the subscriptions made in Start; without this the brew and the plates would go on
// calling a destroyed object.
void UI_Thermometer::OnDestroy() {
    if (brew != nullptr)
        brew->OnPotionBoiling.Unsubscribe<&UI_Thermometer::OnPotionBoiling>(this);
    if (plates != nullptr)
        plates->OnItemToGetPotine.Unsubscribe<&UI_Thermometer::OnItemLaid>(this);
}

void UI_Thermometer::Update() {
    if (folded != nullptr) {
        // The folded thermometer shows exactly when no tour runs and the panel is closed. Since
        // this is tested each frame, it also brings the thermometer back after a brew has closed
        // the panel.
        const bool touring = inTutorial != nullptr && *inTutorial;
        const bool open = panel != nullptr && panel->ActiveSelf();
        if (folded->ActiveSelf() != (!touring && !open))
            folded->SetActive(!touring && !open);
    }
    if (slider == nullptr)
        return;
    const float level = slider->Fraction();
    // The bulb's share stays filled at level 0 and the level scales the rest: with mercuryEmpty
    // 0.2, level 0.5 fills 0.2 + 0.8 * 0.5 = 0.6.
    if (mercury != nullptr)
        mercury->SetFillAmount(mercuryEmpty + (1.0f - mercuryEmpty) * level);
    if (knob != nullptr) {
        // The anchors run against the level: level 0.75 puts both at 0.25, and level 1 puts them
        // at 0.
        knob->anchorMin.y = 1.0f - level;
        knob->anchorMax.y = 1.0f - level;
    }
}

const char* UI_Thermometer::Busy() const {
    // Tested first, so its text wins when the plates are occupied too. The flag stays set until
    // the plates are cleared, so a finished potion not yet taken still counts as busy.
    if (ProgressOfMakingPotine::isAllPlatesPlaced)
        return kBoilingText;
    if (BoilingIngridients::amountOfIngridientsOnPlates > 0 || AlchemistAnim::isAnimatingThrow)
        return kPlatesBusyText;
    return nullptr;
}

void UI_Thermometer::OpenThermometer() {
    if (const char* why = Busy()) {
        if (notice != nullptr)
            notice->Show(why, "NotEnough");
        return;
    }
    PlayCue(audioManager, "ButtonClick");
    if (panel != nullptr)
        panel->SetActive(true);
    if (folded != nullptr)
        folded->SetActive(false);
    ShowControls();
}

// The score returned by StopBoiling is dropped here, so lastScore_ and the score text keep what
// they held before.
void UI_Thermometer::CloseThermometer() {
    // Folded away, nothing shows the fires' meaning any more: the regulation ends unscored.
    if (regulation != nullptr && regulation->IsRegulating())
        regulation->StopBoiling();
    if (panel != nullptr)
        panel->SetActive(false);
    if (folded != nullptr && !(inTutorial != nullptr && *inTutorial))
        folded->SetActive(true);
    PlayCue(audioManager, "ButtonClick");
    ShowControls();
}

void UI_Thermometer::OnStartButtonClick() {
    if (regulation == nullptr || regulation->IsRegulating())
        return;
    // Asked again although opening already asked: an ingredient laid while the panel stands open
    // and idle does not close it.
    if (const char* why = Busy()) {
        if (notice != nullptr)
            notice->Show(why, "NotEnough");
        return;
    }
    PlayCue(audioManager, "ButtonClick");
    regulation->StartBoiling();
    if (score != nullptr)
        score->text.clear();
    if (hint != nullptr)
        hint->text = kRunningHint;
    ShowControls();
}

void UI_Thermometer::OnStopButtonClick() {
    if (regulation == nullptr || !regulation->IsRegulating())
        return;
    PlayCue(audioManager, "ButtonClick");
    Stop();
}

// Callers must have checked that regulation is set and running. Ending in zone -3, for example,
// gives lastScore_ 3 and the words "Too cold".
void UI_Thermometer::Stop() {
    lastScore_ = regulation->StopBoiling();
    // The score is the distance only; the side it fell on comes from the same zone once more
    // (the target is already adjusted, so this changes nothing).
    const int zone = regulation->MapSliderValue(slider != nullptr ? slider->Value() : 0.0f);
    if (score != nullptr)
        score->text = ScoreWords(zone);
    if (hint != nullptr) {
        hint->text =
            "Score " + std::to_string(lastScore_) + " of 5. Press Start to try a new heat.";
    }
    ShowControls();
}

// At most one of the two buttons is on, chosen from the regulation's own state, so callers start
// or stop the regulation first and call this afterwards.
void UI_Thermometer::ShowControls() {
    const bool running = regulation != nullptr && regulation->IsRegulating();
    if (startButton != nullptr)
        startButton->SetActive(!running);
    if (stopButton != nullptr)
        stopButton->SetActive(running);
}

// Only the fact that something was laid counts, so name and value are ignored. Later items find no
// regulation running and show no further notice.
void UI_Thermometer::OnItemLaid(const std::string&, std::int32_t) {
    if (regulation == nullptr || !regulation->IsRegulating())
        return;
    Stop();
    if (notice != nullptr)
        notice->Show(kStoppedForBrewText);
}

void UI_Thermometer::OnPotionBoiling(FinalResultFormula&) {
    if (regulation != nullptr && regulation->IsRegulating())
        Stop();
    // The bubbles to tap rise where the panel stands.
    if (panel != nullptr && panel->ActiveSelf()) {
        panel->SetActive(false);
        ShowControls();
    }
}

std::string UI_Thermometer::ScoreWords(int zone) {
    switch (zone) {
        case 5:
            return "Perfect heat!";
        case 4:
            return "A little too hot";
        case 3:
            return "Too hot";
        case 2:
            return "Much too hot";
        case 1:
            return "Far too hot";
        case -4:
            return "A little too cold";
        case -3:
            return "Too cold";
        case -2:
            return "Much too cold";
        case -1:
            return "Far too cold";
        // Zone 0 and numbers outside -4..5 leave the score label blank.
        default:
            return "";
    }
}

}  // namespace cauldron
