/*
 * Drives the cauldron's particles, water, light and colours from the state of the brew.
 * OnPotionBoiling makes the one-time changes at the start of a brew and launches the colour fade,
 * while Update keeps emission in step and restores the resting look. The fade runs as a routine
 * beside Update and works on shared colour members, so a new brew can take over from an unfinished
 * one.
 */
#include "brewing/BoilInSceneController.h"

#include <algorithm>

#include "brewing/ProgressOfMakingPotine.h"
#include "brewing/TempretureRegulation.h"
#include "platform/Animator.h"
#include "platform/Light2D.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

namespace {

ParticleSystem* ParticlesOf(Node* node) {
    return node != nullptr ? node->GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

void BoilInSceneController::Start() {
    progressPotion = GetNode().GetComponent<ProgressOfMakingPotine>();
    if (progressPotion != nullptr)
        progressPotion->OnPotionBoiling.Subscribe<&BoilInSceneController::OnPotionBoiling>(this);
    BubbleParticle = ParticlesOf(Bubble);
    FirePaticle1 = ParticlesOf(Fire1);
    FirePaticle2 = ParticlesOf(Fire2);
    FireAmbersParticle = ParticlesOf(FireAmbers);
    // Gives a valid colour to go on from before any fade has taken a step.
    lerpedColor = BasicColorOfWater;
}

void BoilInSceneController::OnDestroy() {
    if (progressPotion != nullptr)
        progressPotion->OnPotionBoiling.Unsubscribe<&BoilInSceneController::OnPotionBoiling>(this);
}

void BoilInSceneController::SetEmission(bool on) {
    for (ParticleSystem* p : {BubbleParticle, FirePaticle1, FirePaticle2, FireAmbersParticle}) {
        if (p != nullptr)
            p->emitting = on;
    }
}

void BoilInSceneController::SetWater(const WaveSet& set) {
    if (waterMaterial == nullptr)
        return;
    waterMaterial->SetFloat(Material::kWaveFrequency, set.frequency);
    waterMaterial->SetFloat(Material::kWaveSpeed, set.speed);
    waterMaterial->SetFloat(Material::kWaveAmplitude, set.amplitude);
}

void BoilInSceneController::Update() {
    // A brew comes first, then the thermometer, then rest. The water is not written in this
    // branch, so the waves set by OnPotionBoiling stay.
    if (ProgressOfMakingPotine::isAllPlatesPlaced) {
        SetEmission(true);
        if (BubbleParticle != nullptr)
            BubbleParticle->rateOverTime = 1.0f;
        return;
    }
    // Runs in each frame without a brew, so the "Boiling" flag set by OnPotionBoiling lasts only
    // while isAllPlatesPlaced is true.
    if (lightAnim != nullptr)
        lightAnim->SetBool("Boiling", false);
    if (thermometer != nullptr && thermometer->IsRegulating()) {
        // The fire is lit for the thermometer; its zones set the sizes, the rate and the water.
        SetEmission(true);
        return;
    }
    SetEmission(false);
    // Every frame, so that whatever else wrote the water's parameters is put right at rest.
    SetWater(kCalmWater);
}

void BoilInSceneController::OnPotionBoiling(FinalResultFormula& formula) {
    if (lightAnim != nullptr)
        lightAnim->SetBool("Boiling", true);
    SetWater(kBoilingWater);
    ColorOfPotion = formula.PotionColor;
    // Zero means no fade is running. Two fades at once would both write lerpedColor and the
    // colours on show.
    if (fadeRoutine_ != 0) {
        // A fade cut short goes on from the colour it had reached rather than jumping back.
        StopRoutine(fadeRoutine_);
        BasicColorOfWater = lerpedColor;
    }
    fadeRoutine_ = StartRoutine(MakePotionColor());
}

void BoilInSceneController::ShowColor(const Color& color) {
    if (PotionWater != nullptr) {
        if (auto* sprite = PotionWater->GetComponent<SpriteRenderer>())
            sprite->color = color;
    }
    // Only the embers and the bubbles take the potion's colour; the two fires keep their own.
    for (ParticleSystem* p : {FireAmbersParticle, BubbleParticle}) {
        if (p != nullptr)
            p->startColor = color;
    }
    if (pointLight != nullptr)
        pointLight->color = color;
}

Routine BoilInSceneController::MakePotionColor() {
    float t = 0.0f;
    for (;;) {
        co_await Wait{kFadeStepSeconds};
        t += kFadeStep;
        // Clamped because adding 0.1 in floating point can end slightly above 1. After five waits,
        // 0.4 s in, the colour is about halfway; ten waits take about 0.8 s.
        lerpedColor = Color::Lerp(BasicColorOfWater, ColorOfPotion, std::clamp(t, 0.0f, 1.0f));
        ShowColor(lerpedColor);
        if (t >= 1.0f) {
            // The colour reached becomes the start of the next fade, so a second brew fades from
            // the first potion's colour.
            BasicColorOfWater = lerpedColor;
            // Cleared before the routine ends, so that IsFading turns false and the next brew does
            // not try to stop a finished routine.
            fadeRoutine_ = 0;
            co_return;
        }
    }
}

}  // namespace cauldron
