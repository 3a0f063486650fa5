#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Node.h"
#include "platform/Platform.h"

namespace {

// Under reduced motion one particle in this many is made.
constexpr int kReducedShare = 3;

}  // namespace
#include "platform/Scene.h"

namespace cauldron {

void ParticleSystem::Awake() {
    // Each system draws from its own generator, seeded from the effects' stream, so effects
    // never shift the game's own random numbers and a seeded run looks the same every time.
    random_.Seed(static_cast<std::uint32_t>(GetPlatform().effectsRandom.Range(0, 1 << 30)));
}

void ParticleSystem::Spawn() {
    // At the cap the request is dropped, not queued: Update has already taken it off pending_.
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    const Vector3 origin = GetNode().WorldPosition();
    Particle p;
    p.position = {origin.x + random_.Range(-0.5f, 0.5f) * emitBox.x,
                  origin.y + random_.Range(-0.5f, 0.5f) * emitBox.y};
    const float angle =
        (direction + random_.Range(-spread, spread)) * std::numbers::pi_v<float> / 180.0f;
    const float speed = startSpeed * random_.Range(0.7f, 1.0f);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = startLifetime * random_.Range(0.8f, 1.0f);
    p.size = std::max(0.0f, startSize + random_.Range(-startSizeSpread, startSizeSpread));
    p.spin = random_.Range(-90.0f, 90.0f);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // Reduced motion keeps a third of every burst, at least one so that it is still seen.
    if (GetPlatform().presentation.reducedMotion && count > 0)
        count = std::max(1, count / kReducedShare);
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Update() {
    const float dt = static_cast<float>(GetPlatform().clock.DeltaTime());
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting) {
        pending_ = 0.0f;
        return;
    }
    const float rate = GetPlatform().presentation.reducedMotion
                           ? rateOverTime / static_cast<float>(kReducedShare)
                           : rateOverTime;
    pending_ += rate * dt;
    while (pending_ >= 1.0f) {
        pending_ -= 1.0f;
        Spawn();
    }
}

}  // namespace cauldron
