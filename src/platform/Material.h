#pragma once

#include <map>
#include <string>

#include "platform/Component.h"

namespace cauldron {

// How a sprite with a material is drawn from the material's parameters.
enum class Shader {
    Plain,
    // Ripples running across the picture (the water's surface); see the parameter names below.
    Wave,
};

// Named float parameters that drive how a sprite on the same node is drawn (the water's wave
// height and speed). Unknown names read as 0.
class Material : public ComponentOf<Material> {
  public:
    // The wave shader's parameters: ripples across the picture in radians over its width, how
    // fast they run in radians a second of game time, and how far its columns move up and down
    // as a share of its width.
    static constexpr const char* kWaveFrequency = "_Frequancy";
    static constexpr const char* kWaveSpeed = "_WaveSpead";
    static constexpr const char* kWaveAmplitude = "_Amplitude";

    Shader shader = Shader::Plain;

    void SetFloat(const std::string& name, float value) { values_[name] = value; }
    float GetFloat(const std::string& name) const {
        auto it = values_.find(name);
        return it == values_.end() ? 0.0f : it->second;
    }
    bool HasFloat(const std::string& name) const { return values_.contains(name); }

    // Where the wave has run to, in radians. It moves by the speed each frame rather than being
    // speed x time, so a change of speed does not make the ripples jump.
    float WavePhase() const { return wavePhase_; }

    void Update() override;

  private:
    std::map<std::string, float> values_;
    float wavePhase_ = 0.0f;
};

}  // namespace cauldron
