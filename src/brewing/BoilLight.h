#pragma once

#include <string>

#include "platform/Component.h"

namespace cauldron {

class Animator;
class Light2D;

// The cauldron light's animation: a low glow at rest that swells into a bright, flickering one
// while the node's Animator has the flag "Boiling" set, and sinks back when it clears.
class BoilLight : public ComponentOf<BoilLight> {
  public:
    Light2D* light = nullptr;
    Animator* animator = nullptr;
    float restIntensity = 0.25f;
    float boilingIntensity = 0.85f;
    float flicker = 0.12f;       // how far the boiling glow wavers either way
    float restRadius = 1.6f;     // world units
    float boilingRadius = 2.2f;  // world units
    float easeSeconds = 0.6f;    // about how long the swell and the sinking take

    void Start() override;
    void Update() override;

    // How far the light has swelled from rest (0) to boiling (1).
    float Heat() const { return heat_; }

  private:
    float heat_ = 0.0f;
    float time_ = 0.0f;
};

}  // namespace cauldron
