#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Picture.h"
#include "platform/RandomSource.h"
#include "platform/Vector.h"

namespace cauldron {

// Small pictures emitted from a box around the node that fly, fall and fade: fire, steam,
// sparks and bursts. Simulated in game time.
class ParticleSystem : public ComponentOf<ParticleSystem> {
  public:
    // One live particle, in world units.
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float spin = 0.0f;
        float rotation = 0.0f;
        Color color;
    };

    Picture picture;
    bool emitting = true;
    float rateOverTime = 10.0f;  // particles a second while emitting
    float startSize = 0.2f;      // world units
    float startSizeSpread = 0.0f;
    Color startColor = Color::White();
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float direction = 90.0f;  // degrees, 90 = up
    float spread = 20.0f;     // degrees either side
    float gravity = 0.0f;     // world units / s^2, downwards
    Vector2 emitBox{0.2f, 0.0f};
    float endSizeFactor = 1.0f;  // size at the end of life relative to the start
    bool fadeOut = true;
    bool additive = false;
    int sortingOrder = 0;
    int maxParticles = 200;

    void Awake() override;
    void Update() override;
    // Emits `count` particles at once.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    const std::vector<Particle>& Particles() const { return particles_; }

  private:
    void Spawn();
    RandomSource random_{1u};
    std::vector<Particle> particles_;
    float pending_ = 0.0f;
};

}  // namespace cauldron
