#pragma once

#include <map>
#include <string>

#include "platform/Component.h"

namespace cauldron {

// Named float parameters that drive how a sprite on the same node is drawn (the water's wave
// height and speed). Unknown names read as 0.
class Material : public ComponentOf<Material> {
  public:
    void SetFloat(const std::string& name, float value) { values_[name] = value; }
    float GetFloat(const std::string& name) const {
        auto it = values_.find(name);
        return it == values_.end() ? 0.0f : it->second;
    }
    bool HasFloat(const std::string& name) const { return values_.contains(name); }

  private:
    std::map<std::string, float> values_;
};

}  // namespace cauldron
