/*
 * Redraws the brew's pictures each frame from the controller's current state and remembers nothing
 * between frames. The bottle and its mark follow a running boil, while the quality badge follows
 * the result card, so the two groups are worked out independently.
 */
#include "brewing/BoilFeedback.h"

#include "brewing/ProgressOfMakingPotine.h"
#include "core/BubbleShapes.h"
#include "platform/Image.h"
#include "platform/Node.h"

namespace cauldron {

namespace {

void Show(Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown)
        node->SetActive(shown);
}

}  // namespace

void BoilFeedback::Update() {
    if (brew == nullptr)
        return;
    const FinalResultFormula* result = brew->finalResult;
    const bool boiling = brew->IsBoiling() && result != nullptr;
    Show(potionNode, boiling);
    if (boiling && potion != nullptr)
        potion->picture = result->Image;
    const BubbleShape* mark =
        boiling && shapes != nullptr ? shapes->For(result->PotionColor) : nullptr;
    Show(shapeNode, mark != nullptr);
    if (mark != nullptr && shape != nullptr)
        shape->picture = mark->picture;

    // Read every frame: an ad's reward raises the quality after the card is up.
    const Node* card = brew->FinalResultHolder;
    const bool cardUp = card != nullptr && card->ActiveSelf() && result != nullptr;
    const int level = cardUp ? result->QualityLvl : 0;
    // The lower bound is tested before the cast to unsigned, so a level of 0 or less hides the
    // badge. With four badges level 4 reads index 3, and level 5 shows none.
    const bool badge = level >= 1 && static_cast<std::size_t>(level) <= qualityBadges.size();
    Show(qualityNode, badge);
    if (badge && quality != nullptr)
        quality->picture = qualityBadges[static_cast<std::size_t>(level) - 1];
}

}  // namespace cauldron
