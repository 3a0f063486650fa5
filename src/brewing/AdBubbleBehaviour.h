#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Vector.h"

namespace cauldron {

class AudioManager;
class Node;
class RewardAd;

// The golden bubble that rises early in every boil and offers a rewarded ad: tapping it asks
// for the ad; it bursts by itself when its life ends, also after the boil.
class AdBubbleBehaviour : public ComponentOf<AdBubbleBehaviour> {
  public:
    Vector3 postion;
    float amplitude = 0.4f;
    float speed = 1.5f;
    float ySpeed = 1.0f;
    Vector3 tempPos;
    float startTime = 0.0f;
    std::int32_t BubbleLifeTime = 6;
    Node* burstParticle = nullptr;
    AudioManager* audioManager = nullptr;
    RewardAd* rewardedAd = nullptr;
    // The words under the bubble that say what it is (a canvas node it moves along; the one
    // bubble of a boil has it to itself). Optional.
    Node* label = nullptr;
    // Canvas pixels from the bubble's centre down to the label's centre.
    float labelBelow = 100.0f;
    // The bar of menu buttons at the top (a canvas node, optional): the bubble rises no higher
    // than `clearance` canvas pixels below it, top edge included, and hovers there until its
    // life ends, so that it never lies over a button nor its tap goes to one.
    Node* keepBelow = nullptr;
    float clearance = 60.0f;
    // The bubble's radius in world units, as drawn.
    float radius = 0.375f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void GetPosition(Vector3 pos);
    Routine LifeTime();
    void OnTap();

  private:
    // As the other bubbles: twice the life at half the rise under relaxed bubbles.
    double lifeTime_ = 6.0;
    float riseSpeed_ = 1.0f;
};

}  // namespace cauldron
