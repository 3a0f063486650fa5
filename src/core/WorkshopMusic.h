#pragma once

#include "platform/Component.h"

namespace cauldron {

class AudioSource;

// The workshop's night: a gentle music loop and a quiet ambience under everything else, started
// with the scene and paused while the game is not in front of the player (another window has
// the focus, or the app went to the background). Both play on the music channel, so the
// player's music volume and mute set how loud they are, also while they play.
class WorkshopMusic : public ComponentOf<WorkshopMusic> {
  public:
    AudioSource* music = nullptr;
    AudioSource* ambience = nullptr;

    void Start() override;
    void Update() override;

    // The game left the player's view / came back.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }

  private:
    bool paused_ = false;
    float appliedMusic_ = -1.0f;
};

}  // namespace cauldron
