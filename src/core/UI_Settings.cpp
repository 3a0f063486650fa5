/*
 * Drives the settings window: it turns slider moves and button taps into calls on the shared
 * GameSettings, then redraws its controls from what that object holds. Start records the authored
 * alphas, subscribes the sliders and draws once; after that, handlers change a setting and call
 * Refresh, so the screen follows the stored value rather than the raw input. MenuManager decides
 * whether the window may open and can take it away through Hide.
 */
#include "core/UI_Settings.h"

#include <cmath>
#include <string>

#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "core/MenuManager.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// Both flags keep their false defaults, so Escape or another menu may close this window, and a
// brew under way does not block it.
constexpr MenuManager::Menu kMenu{"Settings"};
// How much of its own alpha a volume's part keeps while the sound is muted.
constexpr float kMutedAlpha = 0.4f;

void ShowLevel(Slider* slider, Image* fill, RectTransform* knob, Label* value, int level) {
    if (slider != nullptr)
        slider->SetValue(static_cast<float>(level));
    // The casts matter: level 6 of 10 gives 0.6, where integer division would give 0 for every
    // level below 10.
    const float fraction = static_cast<float>(level) / static_cast<float>(GameSettings::kMaxVolume);
    if (fill != nullptr)
        fill->SetFillAmount(fraction);
    if (knob != nullptr) {
        // Both anchors get the same x, so the knob sits at one point of its track instead of
        // stretching along it.
        knob->anchorMin.x = fraction;
        knob->anchorMax.x = fraction;
    }
    if (value != nullptr)
        value->text = std::to_string(level);
}

}  // namespace

void UI_Settings::Start() {
    menus_ = MenuManager::Find(GetScene());
    // Walks a copy of the list as a stack, reaching every descendant of the volume parts and
    // leaving volumeParts itself untouched.
    std::vector<Node*> stack = volumeParts;
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (node == nullptr)
            continue;
        if (auto* image = node->GetComponent<Image>())
            faded_.push_back({image, nullptr, image->color.a});
        if (auto* label = node->GetComponent<Label>())
            faded_.push_back({nullptr, label, label->color.a});
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            stack.push_back(node->Child(i));
    }
    if (musicSlider != nullptr)
        musicSlider->onValueChanged.Subscribe<&UI_Settings::OnMusicSlider>(this);
    if (effectsSlider != nullptr)
        effectsSlider->onValueChanged.Subscribe<&UI_Settings::OnEffectsSlider>(this);
    if (fullscreenButton != nullptr)
        fullscreenButton->SetActive(fullscreenAvailable);
    // Comes last because Refresh may dim the parts: the alphas recorded above must be the undimmed
    // ones.
    Refresh();
}

void UI_Settings::OpenSettings() {
    if (window == nullptr || window->ActiveSelf())
        return;
    // Asked before the cue and the window, so a refused opening makes no sound and shows nothing.
    if (menus_ != nullptr && !menus_->Open(kMenu, [this] { Hide(); }))
        return;
    PlayCue(audioManager, "ButtonClick");
    Refresh();
    // A tour under way is not offered again.
    if (tourButton != nullptr)
        tourButton->SetActive(replayTour && !Tutorial::InTutorial);
    window->SetActive(true);
}

// The player's own way out. Closed must be told, or the manager would still count this menu as
// open and the next Escape would be spent on it.
void UI_Settings::CloseSettings() {
    PlayCue(audioManager, "ButtonClick");
    Hide();
    if (menus_ != nullptr)
        menus_->Closed(kMenu);
}

// Silent and without a call to Closed, since the manager also runs it after it has already
// forgotten this menu.
void UI_Settings::Hide() {
    if (window != nullptr)
        window->SetActive(false);
}

void UI_Settings::OnMusicSlider(float value) {
    if (refreshing_ || settings == nullptr)
        return;
    // The slider moves in whole steps, so what it shows is what is kept.
    settings->SetMusicVolume(static_cast<int>(std::lround(value)));
    Refresh();
}

void UI_Settings::OnEffectsSlider(float value) {
    if (refreshing_ || settings == nullptr)
        return;
    // Compared after the setter has run, so a drag that rounds to the stored level, such as 7.4
    // when 7 is kept, plays no cue.
    const int before = settings->effectsVolume;
    settings->SetEffectsVolume(static_cast<int>(std::lround(value)));
    Refresh();
    // The player hears the new loudness as they set it.
    if (settings->effectsVolume != before)
        PlayCue(audioManager, "BubbleTap");
}

void UI_Settings::OnMuteButtonClick() {
    if (settings == nullptr)
        return;
    settings->SetMute(!settings->mute);
    PlayCue(audioManager, "ButtonClick");
    Refresh();
}

void UI_Settings::OnFullscreenButtonClick() {
    if (settings == nullptr)
        return;
    settings->SetFullscreen(!settings->fullscreen);
    PlayCue(audioManager, "ButtonClick");
    Refresh();
}

void UI_Settings::OnReplayTourClick() {
    CloseSettings();
    if (replayTour)
        replayTour();
}

void UI_Settings::OnRelaxedButtonClick() {
    if (settings == nullptr)
        return;
    settings->SetRelaxedBubbles(!settings->relaxedBubbles);
    PlayCue(audioManager, "ButtonClick");
    Refresh();
}

void UI_Settings::OnTextSizeButtonClick() {
    if (settings == nullptr)
        return;
    using Size = GameSettings::TextSize;
    // Cycles Normal, Large, Largest and back to Normal.
    const Size next = settings->textSize == Size::Normal  ? Size::Large
                      : settings->textSize == Size::Large ? Size::Largest
                                                          : Size::Normal;
    settings->SetTextSize(next);
    PlayCue(audioManager, "ButtonClick");
    Refresh();
}

void UI_Settings::OnMotionButtonClick() {
    if (settings == nullptr)
        return;
    settings->SetReducedMotion(!settings->reducedMotion);
    PlayCue(audioManager, "ButtonClick");
    Refresh();
}

void UI_Settings::Refresh() {
    if (settings == nullptr)
        return;
    // While set, the slider handlers return at once, so moving the sliders from here can neither
    // write settings nor start another Refresh.
    refreshing_ = true;
    ShowLevel(musicSlider, musicFill, musicKnob, musicValue, settings->musicVolume);
    ShowLevel(effectsSlider, effectsFill, effectsKnob, effectsValue, settings->effectsVolume);
    refreshing_ = false;
    Dim(settings->mute);
    if (muteText != nullptr)
        muteText->text = settings->mute ? "Sound: muted" : "Sound: on";
    if (fullscreenText != nullptr)
        fullscreenText->text = settings->fullscreen ? "Fullscreen: on" : "Fullscreen: off";
    if (relaxedText != nullptr)
        relaxedText->text =
            settings->relaxedBubbles ? "Relaxed bubbles: on" : "Relaxed bubbles: off";
    if (textSizeText != nullptr)
        textSizeText->text =
            std::string("Text size: ") + GameSettings::TextSizeName(settings->textSize);
    if (motionText != nullptr)
        motionText->text = settings->reducedMotion ? "Reduced motion: on" : "Reduced motion: off";
}

// Multiplies the recorded alpha, not the current one, so repeated calls do not add up: 0.5 becomes
// 0.2 while muted, stays 0.2 on the next Refresh, and returns to 0.5 afterwards.
void UI_Settings::Dim(bool dimmed) {
    const float factor = dimmed ? kMutedAlpha : 1.0f;
    for (const Faded& f : faded_) {
        if (f.image != nullptr)
            f.image->color.a = f.alpha * factor;
        if (f.label != nullptr)
            f.label->color.a = f.alpha * factor;
    }
}

}  // namespace cauldron
