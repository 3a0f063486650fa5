/*
 * Creates nodes under a given parent, sets their rectangles and attaches the components that give
 * them their look, so that callers only supply names, places and words. Pictured pieces share one
 * helper for the image, and the buttons and lists are composed from the simpler pieces. The
 * returned reference is the outer node, which the caller can go on to adjust; the parent holds the
 * new node as its child.
 */
#include "scene/UiKit.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"

namespace cauldron {

namespace {

Image& AddImage(Node& node, const std::string& picture) {
    auto& image = node.AddComponent<Image>();
    image.picture = cauldron::Picture{picture};
    return image;
}

}  // namespace

Node& UiKit::Panel(Node& parent, const std::string& name, const RectTransform& rect) {
    Node& panel = parent.AddChild(name);
    panel.rect = rect;
    auto& image = AddImage(panel, "ui/panel.svg");
    image.slice = 64.0f;
    // The border takes 48 of the picture's 256 pixels, a share of 0.1875, and is drawn 64 wide.
    // The two numbers are separate: slice sets the drawn size, sliceSource the part of the picture
    // it comes from.
    image.sliceSource = 48.0f / 256.0f;
    image.raycastTarget = true;
    return panel;
}

Node& UiKit::Dimmer(Node& parent, const std::string& name) {
    Node& dim = parent.AddChild(name);
    dim.rect = RectTransform::Stretch();
    // No picture is set, only a colour at 0.55 opacity. Being a raycast target is what stops taps
    // from reaching the things behind it.
    auto& image = dim.AddComponent<Image>();
    image.color = kDim;
    image.raycastTarget = true;
    return dim;
}

Node& UiKit::TextButton(Node& parent, const std::string& name, const RectTransform& rect,
                        const std::string& text, ButtonKind kind) {
    Node& node = parent.AddChild(name);
    node.rect = rect;
    // Kinds other than Green and Red fall through to the plain button, so a new kind looks like
    // Wood until it gets a branch here.
    const char* picture = kind == ButtonKind::Green ? "ui/button_green.svg"
                          : kind == ButtonKind::Red ? "ui/button_red.svg"
                                                    : "ui/button.svg";
    auto& image = AddImage(node, picture);
    image.slice = 40.0f;
    image.sliceSource = 40.0f / 256.0f;  // the share of the picture's width: 40 of 256
    node.AddComponent<Button>();
    Node& label =
        Text(node, "Label", RectTransform::Stretch(24, 8, 24, 12), text, kBodyText, kLight);
    label.GetComponent<Label>()->bold = true;
    // The words stay on one line, so a text too long for the button is not broken to fit; keep it
    // short or widen the rectangle.
    label.GetComponent<Label>()->wrap = false;
    return node;
}

Node& UiKit::IconButton(Node& parent, const std::string& name, const RectTransform& rect,
                        const std::string& picture) {
    Node& node = parent.AddChild(name);
    node.rect = rect;
    auto& image = AddImage(node, picture);
    image.preserveAspect = true;
    node.AddComponent<Button>();
    return node;
}

Node& UiKit::CloseButton(Node& panel) {
    // The anchor (1, 0) is the top right corner because y runs down. The offset (24, -24) then
    // shifts the button 24 px further right and up, and its 112 px side stays above the 96 px
    // minimum for touch.
    return IconButton(panel, "Close",
                      RectTransform::At({1.0f, 0.0f}, {24.0f, -24.0f}, {112.0f, 112.0f}),
                      "ui/close.svg");
}

Node& UiKit::Text(Node& parent, const std::string& name, const RectTransform& rect,
                  const std::string& text, float size, Color color, TextAlignment alignment) {
    Node& node = parent.AddChild(name);
    node.rect = rect;
    auto& label = node.AddComponent<Label>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = alignment;
    return node;
}

Node& UiKit::Picture(Node& parent, const std::string& name, const RectTransform& rect,
                     const std::string& picture, Color color) {
    Node& node = parent.AddChild(name);
    node.rect = rect;
    auto& image = AddImage(node, picture);
    image.color = color;
    image.preserveAspect = true;
    return node;
}

Node& UiKit::List(Node& parent, const std::string& name, const RectTransform& rect,
                  bool horizontal) {
    Node& view = parent.AddChild(name);
    view.rect = rect;
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.horizontal = horizontal;
    scroll.vertical = !horizontal;
    Node& content = view.AddChild("Content");
    // The content is pinned to the edge where scrolling starts and stretched across the other
    // axis. Horizontally, both x anchors are 0 (the left edge) while y runs from 0 to 1 (full
    // height); vertically, the roles swap. A sizeDelta of zero adds nothing to the stretched side
    // and gives the content no length of its own along the scroll axis.
    if (horizontal) {
        content.rect = RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, rect.sizeDelta.y});
        content.rect.anchorMin = {0.0f, 0.0f};
        content.rect.anchorMax = {0.0f, 1.0f};
        content.rect.pivot = {0.0f, 0.5f};
        content.rect.sizeDelta = {0.0f, 0.0f};
    } else {
        content.rect.anchorMin = {0.0f, 0.0f};
        content.rect.anchorMax = {1.0f, 0.0f};
        content.rect.pivot = {0.5f, 0.0f};
        content.rect.anchoredPosition = {0.0f, 0.0f};
        content.rect.sizeDelta = {0.0f, 0.0f};
    }
    auto& layout = content.AddComponent<LayoutGroup>();
    layout.direction =
        horizontal ? LayoutGroup::Direction::Horizontal : LayoutGroup::Direction::Vertical;
    // The scroll view and the layout group sit on different nodes, so rows have to be added to
    // "Content"; children added to the returned node would not be lined up.
    scroll.content = &content;
    return view;
}

}  // namespace cauldron
