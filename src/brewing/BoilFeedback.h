#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace cauldron {

class BubbleShapes;
class Image;
class Node;
class ProgressOfMakingPotine;

// What the cauldron shows of a brew beyond the bars: the potion's bottle, in the colour of
// the bubbles to tap and wearing their mark, beside the progress bar while it boils, and on the
// result card the quality badge the bubbles earned (or the ad's reward). Lives on an always-shown
// node.
class BoilFeedback : public ComponentOf<BoilFeedback> {
  public:
    ProgressOfMakingPotine* brew = nullptr;
    Node* potionNode = nullptr;
    Image* potion = nullptr;
    // The mark of the potion's colour on the bottle, the one its right bubbles wear.
    Node* shapeNode = nullptr;
    Image* shape = nullptr;
    const BubbleShapes* shapes = nullptr;
    Node* qualityNode = nullptr;
    Image* quality = nullptr;
    // The badge of quality n at n - 1, as the potion panel shows it.
    std::vector<Picture> qualityBadges;

    void Update() override;
};

}  // namespace cauldron
