#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/RectTransform.h"
#include "platform/TextAlignment.h"

namespace cauldron {

class Node;

// Builds the pieces of the workshop's user interface in one look: parchment panels in wooden
// frames, wooden buttons with their words on them, round medallion buttons, labels and
// scrolling lists. Sizes are canvas pixels on the 1080x1920 reference canvas; touch targets are
// at least 96 px and body text at least 36 px.
class UiKit {
  public:
    static constexpr Color kInk{0.165f, 0.102f, 0.063f, 1.0f};  // text on parchment
    static constexpr Color kLight{0.99f, 0.95f, 0.86f, 1.0f};   // text on wood or dark
    static constexpr Color kGold{0.965f, 0.788f, 0.298f, 1.0f};
    static constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};  // behind open menus
    static constexpr float kBodyText = 40.0f;
    static constexpr float kTitleText = 56.0f;

    enum class ButtonKind { Wood, Green, Red };

    // A framed parchment panel that swallows taps on it.
    static Node& Panel(Node& parent, const std::string& name, const RectTransform& rect);
    // A full-screen dimmer that swallows taps (the background of a menu).
    static Node& Dimmer(Node& parent, const std::string& name);
    // A button with a word or two on it; its label is the child "Label".
    static Node& TextButton(Node& parent, const std::string& name, const RectTransform& rect,
                            const std::string& text, ButtonKind kind = ButtonKind::Wood);
    // A round picture button (the menu medallions, close).
    static Node& IconButton(Node& parent, const std::string& name, const RectTransform& rect,
                            const std::string& picture);
    // The round red close button at a panel's top right corner.
    static Node& CloseButton(Node& panel);
    static Node& Text(Node& parent, const std::string& name, const RectTransform& rect,
                      const std::string& text, float size = kBodyText, Color color = kInk,
                      TextAlignment alignment = TextAlignment::Center);
    static Node& Picture(Node& parent, const std::string& name, const RectTransform& rect,
                         const std::string& picture, Color color = Color::White());
    // A scrolling list: the returned node carries the scroll view; its child "Content" lines
    // up the rows.
    static Node& List(Node& parent, const std::string& name, const RectTransform& rect,
                      bool horizontal);
};

}  // namespace cauldron
