/*
 * Eases one heat value between 0 and 1 by the Animator's "Boiling" flag and derives both intensity
 * and radius from it, so the two swell and sink together.
 */
#include "brewing/BoilLight.h"

#include <algorithm>
#include <cmath>

#include "platform/Animator.h"
#include "platform/Light2D.h"
#include "platform/Node.h"
#include "platform/Platform.h"

namespace cauldron {

void BoilLight::Start() {
    if (light == nullptr)
        light = GetNode().GetComponent<Light2D>();
    if (animator == nullptr)
        animator = GetNode().GetComponent<Animator>();
}

void BoilLight::Update() {
    if (light == nullptr)
        return;
    const float dt = static_cast<float>(GetPlatform().clock.DeltaTime());
    time_ = std::fmod(time_ + dt, 1000.0f);
    const bool boiling = animator != nullptr && animator->GetBool("Boiling");
    // At the default 0.6 s a frame of 0.03 s moves the heat by 0.05; an ease time of zero or less
    // jumps the whole way at once.
    const float step = easeSeconds > 0.0f ? dt / easeSeconds : 1.0f;
    heat_ = std::clamp(heat_ + (boiling ? step : -step), 0.0f, 1.0f);
    // Two unrelated sines read as a living flame rather than a pulse.
    // Reduced motion keeps the swell and drops the flicker.
    const float wavering = GetPlatform().presentation.reducedMotion ? 0.0f : flicker;
    // The weights add up to 1, so the waver stays within flicker times heat and vanishes at rest.
    const float waver =
        wavering * heat_ * (0.6f * std::sin(time_ * 11.0f) + 0.4f * std::sin(time_ * 17.3f + 1.7f));
    light->intensity = restIntensity + (boilingIntensity - restIntensity) * heat_ + waver;
    light->radius = restRadius + (boilingRadius - restRadius) * heat_;
}

}  // namespace cauldron
