#include <gtest/gtest.h>

#include <string>

#include "BrewingFixture.h"
#include "brewing/AdBubbleBehaviour.h"
#include "platform/Image.h"
#include "platform/InputRouter.h"
#include "platform/Rect.h"
#include "platform/Scene.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron::testing {
namespace {

const std::string kBottle = "Canvas/Brewing/ProgressBars/Potion";
const std::string kBadge = "Canvas/Brewing/Result/Quality";

// While it boils the bar has the potion's bottle beside it, in the colour of the bubbles to
// tap; the card then wears the badge of the quality the bubbles earned, or the ad's best one.
TEST(BoilFeedback, BottleBesideTheBarAndTheEarnedBadgeOnTheCard) {
    for (const bool byAd : {false, true}) {
        BrewingFixture f;
        const auto& badges = f.h.Find<UI_PotionInventory>().qualityRank;
        FinalResultFormula& recipe = f.RecipeOf(1, 2);
        EXPECT_FALSE(f.h.Shown(kBottle));
        f.Lay(f.IngredientsOf(recipe));
        f.h.Frames(1);
        ASSERT_TRUE(f.h.Shown(kBottle));
        EXPECT_EQ(f.h.Get<Image>(kBottle).picture, recipe.Image);
        if (byAd) {
            f.h.Wait(2.0);
            f.brew.GetReward(nullptr);
        }
        f.BoilToEnd();
        f.h.Frames(1);
        EXPECT_FALSE(f.h.Shown(kBottle)) << "the boil is over";
        ASSERT_TRUE(f.h.Shown(kBadge));
        const int quality = byAd ? 4 : recipe.QualityLvl;
        EXPECT_EQ(recipe.QualityLvl, quality);
        ASSERT_GE(quality, 1);
        EXPECT_EQ(f.h.Get<Image>(kBadge).picture, badges[static_cast<std::size_t>(quality) - 1]);
        f.h.Tap("Canvas/Brewing/Result");
        EXPECT_FALSE(f.h.Shown(kBadge));
    }
}

// The ad bubble's words follow it up the wall and go with it.
TEST(BoilFeedback, TheAdBubbleSaysWhatItIs) {
    BrewingFixture f;
    const std::string label = "Canvas/Brewing/AdBubbleLabel";
    f.Lay(f.IngredientsOf(f.RecipeOf(1, 2)));
    Node* bubble = nullptr;
    for (int i = 0; i < 120 && bubble == nullptr; ++i) {
        f.h.Frames(1);
        for (std::size_t k = 0; k < f.h.GetScene().Root().ChildCount(); ++k) {
            Node* n = f.h.GetScene().Root().Child(k);
            if (n->ActiveSelf() && n->GetComponent<AdBubbleBehaviour>() != nullptr)
                bubble = n;
        }
    }
    ASSERT_NE(bubble, nullptr) << "no ad bubble rose";
    f.h.Frames(2);
    ASSERT_TRUE(f.h.Shown(label));
    const auto centre = [&] { return f.h.Find(label)->CanvasRect().Center().x; };
    EXPECT_NEAR(centre(), f.h.GetScene().WorldToCanvas(bubble->WorldPosition()).x, 1.0f);
    const float y = f.h.Find(label)->CanvasRect().y;
    f.h.Wait(1.0);
    EXPECT_LT(f.h.Find(label)->CanvasRect().y, y) << "the words rise with the bubble";
    bubble->GetComponent<SpriteRenderer>()->onTap.Raise();
    f.h.Frames(2);
    EXPECT_FALSE(f.h.Shown(label));
}

// The bubble rises to just under the menu buttons and their words and hovers there until its
// life ends: it never lies over "Sell" or "Quests", and a tap on it is its own.
TEST(BoilFeedback, TheAdBubbleHoversBelowTheMenuButtons) {
    BrewingFixture f;
    f.Lay(f.IngredientsOf(f.RecipeOf(1, 2)));
    Node* bubble = nullptr;
    for (int i = 0; i < 120 && bubble == nullptr; ++i) {
        f.h.Frames(1);
        for (std::size_t k = 0; k < f.h.GetScene().Root().ChildCount(); ++k) {
            Node* n = f.h.GetScene().Root().Child(k);
            if (n->ActiveSelf() && n->GetComponent<AdBubbleBehaviour>() != nullptr)
                bubble = n;
        }
    }
    ASSERT_NE(bubble, nullptr) << "no ad bubble rose";
    const auto& ad = *bubble->GetComponent<AdBubbleBehaviour>();
    const Rect caption = f.h.Find("Canvas/Menu/Quests/Caption")->CanvasRect();
    const Scene& scene = f.h.GetScene();
    float lastY = scene.WorldToCanvas(bubble->WorldPosition()).y;
    bool hovered = false;
    for (int i = 0; i < 60 * 5 + 30; ++i) {
        f.h.Frames(1);
        const Vector3 at = bubble->WorldPosition();
        const float top = scene.WorldToCanvas({at.x, at.y + ad.radius, at.z}).y;
        ASSERT_GT(top, caption.y + caption.h) << "frame " << i;
        const Vector2 centre = scene.WorldToCanvas(at);
        const Node* hit = InputRouter::HitUi(f.h.GetScene(), centre);
        for (const Node* n = hit; n != nullptr; n = n->Parent())
            ASSERT_NE(n->Path(), "Canvas/Menu") << "frame " << i;
        hovered = hovered || centre.y == lastY;
        lastY = centre.y;
    }
    EXPECT_TRUE(hovered) << "the bubble never reached its ceiling";
}

}  // namespace
}  // namespace cauldron::testing
