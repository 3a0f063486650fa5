#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/RandomSource.h"
#include "platform/Routine.h"

namespace cauldron {

class Material;
class Node;
class ParticleSystem;
class Slider;

// The thermometer game at the resting cauldron: a hidden band of good heat is drawn, the player
// slides the thermometer to find it, and the fires, the bubbles and the water show every frame
// how far above or below the band the slider sits. Stopping scores the last position from 1
// (far off) to 5 (inside the band). The score is only shown to the player; nothing else reads it.
class TempretureRegulation : public ComponentOf<TempretureRegulation> {
  public:
    // Half the width of the target band, on the 0..100 scale, and its complement.
    static constexpr float kBandHalfWidth = 100.0f / 14.0f;
    static constexpr float kBandTop = 100.0f - kBandHalfWidth;

    // Scene references, authored values and state, in the order the team knows them.
    Slider* sliderTermometr = nullptr;  // its value runs from 0 to 1
    ParticleSystem* BubbleParticle = nullptr;
    Material* waterMaterial = nullptr;
    Node* Fire1 = nullptr;
    Node* Fire2 = nullptr;
    ParticleSystem* FirePaticle1 = nullptr;
    ParticleSystem* FirePaticle2 = nullptr;
    float rightSliderValue = 0.0f;  // the band's centre, 0..100; 0 until a target is drawn

    void Start() override;

    // Draws a new target and lets the scene follow the slider every frame.
    void StartBoiling();
    // Stops every routine of the regulation and scores the slider's position, 1..5. The fires,
    // the bubbles and the water go back to the workshop's own look.
    std::int32_t StopBoiling();

    // The zone of a slider value (0..1): 5 inside the band, 4..1 above it, -4..-1 below it.
    // Adjusts the stored target into the scale first.
    int MapSliderValue(float value);
    // Maps `valueToMap` from start1..stop1 onto start2..stop2 and truncates toward zero; the
    // first negates the result.
    static int FindSliderZonesInMin(float valueToMap, float start1, float stop1, float start2,
                                    float stop2);
    static int FindSliderZonesInMax(float valueToMap, float start1, float stop1, float start2,
                                    float stop2);
    // A whole number from 0 to 100, both included.
    int ChooseRightSliderValue();
    // The fires, the bubbles and the water for one zone.
    void MakeSceneToTempreture(int temreture);

    // Whether a regulation is under way (between StartBoiling and StopBoiling).
    bool IsRegulating() const { return running_ > 0; }

    // The thermometer's own numbers, so that playing it never shifts the game's (a brew's
    // bubbles are drawn from those). Seeded from the clock; a run given a seed seeds them too.
    RandomSource random;

  private:
    Routine BeginRegulation();
    Routine FollowSlider();
    // What the workshop's effects authored, put back when the regulation stops.
    void TakeAuthoredLook();
    void RestoreAuthoredLook();

    struct Look {
        float fire1Size = 0.0f;
        float fire2Size = 0.0f;
        float bubbleRate = 0.0f;
        float frequency = 0.0f;
        float speed = 0.0f;
        float amplitude = 0.0f;
    } authored_;
    int running_ = 0;  // per-frame routines under way
};

}  // namespace cauldron
