#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace cauldron {

class AudioManager;
class GameSettings;
class Image;
class Label;
class MenuManager;
class Node;
struct RectTransform;
class Slider;

// The settings window from the gear in the top bar: the two volumes on sliders a finger can
// drag, the mute, fullscreen, relaxed-bubbles and reduced-motion switches and the text size. Every
// change goes to the settings at once (and so to the file); the window only shows them.
class UI_Settings : public ComponentOf<UI_Settings> {
  public:
    GameSettings* settings = nullptr;
    AudioManager* audioManager = nullptr;
    Node* window = nullptr;
    Slider* musicSlider = nullptr;
    Slider* effectsSlider = nullptr;
    Image* musicFill = nullptr;
    Image* effectsFill = nullptr;
    RectTransform* musicKnob = nullptr;
    RectTransform* effectsKnob = nullptr;
    Label* musicValue = nullptr;
    Label* effectsValue = nullptr;
    Label* muteText = nullptr;
    Label* fullscreenText = nullptr;
    Label* relaxedText = nullptr;
    Label* textSizeText = nullptr;
    Label* motionText = nullptr;
    // The volumes' captions, numbers and sliders: drawn faint while the sound is muted (they
    // still move, and the level set is heard once the sound is back).
    std::vector<Node*> volumeParts;
    // Hidden where the game has no window to make fullscreen.
    Node* fullscreenButton = nullptr;
    bool fullscreenAvailable = true;

    void Start() override;

    void OpenSettings();
    void CloseSettings();
    void OnMuteButtonClick();
    void OnFullscreenButtonClick();
    void OnRelaxedButtonClick();
    // Normal, large, largest, and round again.
    void OnTextSizeButtonClick();
    void OnMotionButtonClick();
    // "Replay the tour": closes the window and starts the guided tour again on this workshop.
    void OnReplayTourClick();

    // Set by the scene: starts the tour again (false when it cannot now). Null: no tour.
    std::function<bool()> replayTour;
    // The "Replay the tour" row, hidden while the tour runs or where there is none.
    Node* tourButton = nullptr;

    // Brings the window's sliders and texts in line with the settings.
    void Refresh();

  private:
    void OnMusicSlider(float value);
    void OnEffectsSlider(float value);
    void Hide();

    void Dim(bool dimmed);

    MenuManager* menus_ = nullptr;
    bool refreshing_ = false;
    // Every picture and text of the volume parts, with its authored alpha.
    struct Faded {
        Image* image;
        Label* label;
        float alpha;
    };
    std::vector<Faded> faded_;
};

}  // namespace cauldron
