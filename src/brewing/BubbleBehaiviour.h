#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Vector.h"

namespace cauldron {

class AudioManager;
class BubbleShapes;
class MiniGameWhenBoil;
class Node;
class ProgressOfMakingPotine;
class SpriteRenderer;

// One rising bubble of the mini-game: wobbles upwards, grows to its size, and bursts when
// tapped, when its life ends, or when the boil ends. It counts as bad when it was the right
// colour and got away, or the wrong colour and was tapped.
class BubbleBehaiviour : public ComponentOf<BubbleBehaiviour> {
  public:
    AudioManager* audioManager = nullptr;
    Vector3 postion;
    Vector3 scale;
    Vector3 baseScale{0.6f, 0.6f, 1.0f};
    float amplitude = 0.4f;
    float speed = 1.5f;
    float ySpeed = 1.0f;
    Vector3 tempPos;
    float startTime = 0.0f;
    float BubbleLifeTime = 4.0f;
    Color rightColor;
    const std::vector<Color>* wrongColors = nullptr;
    SpriteRenderer* renderer = nullptr;
    bool isRightColor = false;
    bool isBadBall = false;
    // Tapped, or burst on its own: its mark is final.
    bool judged = false;
    ProgressOfMakingPotine* progressPotion = nullptr;
    MiniGameWhenBoil* miniGames = nullptr;
    Node* burstParticle = nullptr;  // template of the burst effect
    // The colours' marks, drawn by the child sprite "Shape" in the colour the bubble shows;
    // null (or no such child) leaves the bubble plain.
    const BubbleShapes* shapes = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void GetScripts(ProgressOfMakingPotine* progress, MiniGameWhenBoil* mini);
    void GetRightColor(Color RightColor, const std::vector<Color>* WrongColors);
    void GetPosition(Vector3 pos);
    void SetRandomProperties();
    Routine BubbleScaling();
    Routine BubbleDisable();
    // A tap released on the bubble.
    void OnTap();
    void OnPotionBoiled(Component* sender);

    // Makes the burst effect at a point, in the given colour (or as authored).
    static void Burst(Node& from, Node* burstTemplate, Vector3 at, const Color* color);

  private:
    void Hide();
    void ShowShape(const Color& shown);
    bool subscribed_ = false;
    SpriteRenderer* mark_ = nullptr;
    // The lifetime and rise speed in use: the authored ones, or under the relaxed-bubbles
    // setting twice the life at half the speed (so a bubble still ends where it would have).
    float lifeTime_ = 4.0f;
    float riseSpeed_ = 1.0f;
};

}  // namespace cauldron
