#include "platform/Material.h"

#include <cmath>
#include <numbers>

#include "platform/Platform.h"

namespace cauldron {

void Material::Update() {
    if (shader != Shader::Wave)
        return;
    const float dt = static_cast<float>(GetPlatform().clock.DeltaTime());
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    // Kept within one turn so that the sine stays exact over a long session.
    wavePhase_ = std::fmod(wavePhase_ + GetFloat(kWaveSpeed) * dt, kTurn);
    if (wavePhase_ < 0.0f)
        wavePhase_ += kTurn;
}

}  // namespace cauldron
