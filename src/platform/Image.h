#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/DrawCommand.h"
#include "platform/Picture.h"

namespace cauldron {

// A picture on the user interface, filling its node's rectangle.
class Image : public ComponentOf<Image> {
  public:
    Picture picture;
    Color color = Color::White();
    // 0..1: how much of the picture shows, cut by `fillMethod` (progress bars, timers).
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Keep the picture's proportions inside the rectangle (needs `aspect`).
    bool preserveAspect = false;
    float aspect = 1.0f;  // width / height of the picture
    // Nine-slice: corner size on the canvas and the share of the picture's width it takes.
    float slice = 0.0f;
    float sliceSource = 0.0f;
    // Whether taps stop at this picture (a panel's background swallows taps under it).
    bool raycastTarget = false;

    void SetFillAmount(float amount);
};

}  // namespace cauldron
