#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

namespace cauldron {

// A value the player sets by dragging a handle between `minValue` and `maxValue`.
class Slider : public ComponentOf<Slider> {
  public:
    // Which way the value grows: from the left end to the right, or from the bottom up (a
    // thermometer's column).
    enum class Direction { Horizontal, Vertical };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    Direction direction = Direction::Horizontal;

    float Value() const { return value_; }
    // Clamps into the range and tells the listeners when the value changed.
    void SetValue(float value);
    // Sets the value from a point along the slider's rectangle, 0 at its left end (at its
    // bottom for a vertical one).
    void SetFromFraction(float fraction);
    float Fraction() const;

    Event<float> onValueChanged;

  private:
    float value_ = 0.0f;
};

}  // namespace cauldron
