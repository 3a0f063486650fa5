#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TextAlignment.h"

namespace cauldron {

// A rich-text label filling its node's rectangle (see RichText for the tags).
class Label : public ComponentOf<Label> {
  public:
    std::string text;
    Color color = Color::Black();
    float fontSize = 40.0f;  // canvas pixels
    TextAlignment alignment = TextAlignment::Center;
    // How many characters show, tags not counted; -1 shows all (typing effects count up).
    int maxVisibleCharacters = -1;
    bool wrap = true;
    bool bold = false;
    Color outline = Color::Clear();

    // The number of characters the text shows when all are visible.
    int CharacterCount() const;
};

}  // namespace cauldron
