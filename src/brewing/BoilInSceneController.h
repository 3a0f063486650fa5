#pragma once

#include "core/FinalResultFormula.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace cauldron {

class Animator;
class Light2D;
class Material;
class Node;
class ParticleSystem;
class ProgressOfMakingPotine;
class TempretureRegulation;

// Makes the cauldron look the way the brew is going: fires, embers and bubbles on and the water
// boiling while a brew is under way, calm and dark at rest, and the water, the embers, the
// bubbles and the cauldron light fading to the colour of the potion being brewed. The water
// keeps the last potion's colour until the next brew fades it on.
class BoilInSceneController : public ComponentOf<BoilInSceneController> {
  public:
    // The water material's two parameter sets.
    struct WaveSet {
        float frequency;
        float speed;
        float amplitude;
    };
    static constexpr WaveSet kCalmWater{20.85f, 1.0f, 0.003f};
    static constexpr WaveSet kBoilingWater{43.9f, 8.4f, 0.005f};
    // The fade: ten steps of 0.1, one every 0.08 s of game time.
    static constexpr double kFadeStepSeconds = 0.08;
    static constexpr float kFadeStep = 0.1f;

    // Scene references, authored values and state, in the order the team knows them.
    Light2D* pointLight = nullptr;
    Animator* lightAnim = nullptr;  // has the bool flag "Boiling"
    Node* Bubble = nullptr;
    Node* Fire1 = nullptr;
    Node* Fire2 = nullptr;
    Node* PotionWater = nullptr;  // carries the water sprite
    Node* FireAmbers = nullptr;
    Material* waterMaterial = nullptr;
    ProgressOfMakingPotine* progressPotion = nullptr;
    Color lerpedColor;
    ParticleSystem* BubbleParticle = nullptr;
    ParticleSystem* FirePaticle1 = nullptr;
    ParticleSystem* FirePaticle2 = nullptr;
    ParticleSystem* FireAmbersParticle = nullptr;
    Color BasicColorOfWater{0.36f, 0.55f, 0.5f, 1.0f};
    Color ColorOfPotion;
    // The thermometer at the resting cauldron: while it regulates, the fires and the bubbles
    // burn and the water is its to set, instead of the calm look of rest.
    const TempretureRegulation* thermometer = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The brew controller's OnPotionBoiling: boiling water, the light's "Boiling" flag, and the
    // fade to the potion's colour.
    void OnPotionBoiling(FinalResultFormula& formula);
    // The fade routine, from BasicColorOfWater to ColorOfPotion.
    Routine MakePotionColor();

    // Whether a fade is running now.
    bool IsFading() const { return fadeRoutine_ != 0; }

  private:
    void SetWater(const WaveSet& set);
    void SetEmission(bool on);
    void ShowColor(const Color& color);

    int fadeRoutine_ = 0;
};

}  // namespace cauldron
