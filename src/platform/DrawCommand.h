#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Picture.h"
#include "platform/Rect.h"
#include "platform/TextAlignment.h"

namespace cauldron {

// How an image is cut when its fill amount is below 1.
enum class FillMethod { Horizontal, Vertical, Radial };

// How a picture's blend is applied: normal alpha blending, or added light.
enum class BlendMode { Alpha, Additive };

// A ripple running across a picture: each column of the picture moves up or down by
// `amplitude` x the picture's drawn width x sin(frequency x u + phase), u going 0..1 from its
// left edge to its right. An amplitude of 0 draws the picture still.
struct WaveDistortion {
    float amplitude = 0.0f;
    float frequency = 0.0f;  // radians across the whole width
    float phase = 0.0f;      // radians
    bool operator==(const WaveDistortion&) const = default;
};

// One picture to draw, already placed in output pixels.
struct PictureDraw {
    Picture picture;
    Rect dest;  // where the whole picture would go, output pixels
    Color tint = Color::White();
    // Nine-slice border in output pixels (0 = stretch the whole picture). The picture's
    // corners keep this size; edges and middle stretch.
    float slice = 0.0f;
    // The share of the picture's width its border takes in the source (0..0.5); the border is
    // as many source pixels high.
    float sliceSource = 0.0f;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool flipX = false;
    float rotationDegrees = 0.0f;  // clockwise on screen, about the centre of `dest`
    BlendMode blend = BlendMode::Alpha;
    Rect clip;  // empty = no clipping
    // Drawn only on whole, unturned, unsliced pictures; ignored otherwise.
    WaveDistortion wave;
    bool operator==(const PictureDraw&) const = default;
};

// One label to draw, already placed in output pixels.
struct TextDraw {
    std::string text;  // rich text: <color=#rrggbb>, <b>, <size=N> and their closing tags
    Rect dest;
    float fontSize = 36.0f;  // output pixels
    Color color = Color::Black();
    TextAlignment alignment = TextAlignment::TopLeft;
    int visibleCharacters = -1;  // -1 = all
    bool wrap = true;
    bool bold = false;
    Color outline = Color::Clear();  // alpha 0 = no outline
    Rect clip;
    // Output pixels per canvas pixel: a <size=N> tag gives N in canvas pixels.
    float canvasScale = 1.0f;
    bool operator==(const TextDraw&) const = default;
};

// A plain filled rectangle (letterbox bars, dimming behind menus).
struct RectDraw {
    Rect dest;
    Color color;
    Rect clip;
    bool operator==(const RectDraw&) const = default;
};

}  // namespace cauldron
