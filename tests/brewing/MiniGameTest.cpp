/*
 * Checks the bubble mini-game played during a boil: how the share of bad bubbles becomes a
 * quality, how far apart bubbles spawn, and what a tap or a missed bubble does to the result. The
 * first two tests call the static formulas directly. The others lay a level 1, two-ingredient
 * recipe, which starts the boil, then step frame by frame and look at the live bubbles. Outcomes
 * are read from the mini-game's counters and from the quality written onto the recipe itself, so
 * they are compared only once the boil has ended.
 */
#include <cmath>

#include "BrewingFixture.h"
#include "core/BubbleShapes.h"
#include "platform/Image.h"

namespace cauldron::testing {
namespace {

// The rows pin both sides of each band edge: 2/7 is about 28.6 and still earns 4, while 3/10 lands
// just above 30 and drops to 3. The 11/10 row gives 110 and checks that a share over 100 stays at
// the lowest quality, 1.
TEST(MiniGame, QualityBandsIncludingSinglePrecisionEdges) {
    struct Case {
        float bad;
        float n;
        int quality;
    };
    // With N = 10, three bad bubbles give 30.000002 in single precision: above 30; six give
    // 60.000004, above 60.
    const std::vector<Case> cases = {{0, 10, 4},  {1, 10, 4},  {3, 10, 3}, {4, 10, 3},
                                     {6, 10, 2},  {7, 10, 2},  {8, 10, 2}, {9, 10, 1},
                                     {10, 10, 1}, {11, 10, 1}, {2, 7, 4}};
    for (const Case& c : cases) {
        const float share = (c.bad / c.n) * 100.0f;
        EXPECT_EQ(MiniGameWhenBoil::QualityForShare(share), c.quality) << c.bad << "/" << c.n;
    }
    // Guards the premise of the 3/10 row: were the division rounded differently, that row would
    // sit on the other side of the edge.
    EXPECT_GT((3.0f / 10.0f) * 100.0f, 30.0f);
}

TEST(MiniGame, SpawnIntervalSpreadsTheBubblesOverTheBoil) {
    // Both rows fit a tenth of the first argument, less 4, shared among the bubbles: 200 gives (20
    // - 4) / 5 = 3.2.
    EXPECT_FLOAT_EQ(MiniGameWhenBoil::SpawnInterval(200, 5.0f), 3.2f);
    EXPECT_FLOAT_EQ(MiniGameWhenBoil::SpawnInterval(1600, 40.0f), (160.0f - 4.0f) / 40.0f);
    // N = 0 cannot come from the content; it must still not divide by zero.
    EXPECT_TRUE(std::isfinite(MiniGameWhenBoil::SpawnInterval(200, 0.0f)));
}

TEST(MiniGame, EveryBubbleAndTheBottleWearTheMarkOfTheirColour) {
    BrewingFixture f;
    FinalResultFormula& recipe = f.RecipeOf(1, 2);
    const BubbleShapes& shapes = f.content.Shapes();
    f.Lay(f.IngredientsOf(recipe));
    int right = 0, wrong = 0;
    // The frame cap keeps a boil that never finishes from hanging the test.
    for (int i = 0; i < 60 * 200 && !f.h.Shown("Canvas/Brewing/Result"); ++i) {
        f.h.Frames(1);
        if (f.h.Shown("Canvas/Brewing/ProgressBars/Potion")) {
            EXPECT_EQ(f.h.Get<Image>("Canvas/Brewing/ProgressBars/Potion/Shape").picture,
                      shapes.For(recipe.PotionColor)->picture);
        }
        for (Node* bubble : f.mini.AllBubbles) {
            if (!bubble->ActiveInHierarchy())
                continue;
            const Color shown = bubble->GetComponent<SpriteRenderer>()->color;
            Node* mark = bubble->Find("Shape");
            ASSERT_NE(mark, nullptr);
            ASSERT_TRUE(mark->ActiveSelf());
            // The expected mark is looked up from the colour the sprite shows, not from the
            // recipe, so wrong bubbles are checked as well. The counters add one per visible
            // bubble per frame; they only prove that both kinds were seen.
            EXPECT_EQ(mark->GetComponent<SpriteRenderer>()->picture, shapes.For(shown)->picture);
            (bubble->GetComponent<BubbleBehaiviour>()->isRightColor ? right : wrong) += 1;
        }
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(wrong, 0);
}

TEST(MiniGame, TappingEveryRightBubbleAndNoWrongOneGivesTheBestQuality) {
    BrewingFixture f;
    FinalResultFormula& recipe = f.RecipeOf(1, 2);
    f.Lay(f.IngredientsOf(recipe));
    // A right bubble that burst before its tap would count as bad, so zero bad bubbles also shows
    // that each could be reached in time.
    f.PlayBoil([](const BubbleBehaiviour& b) { return b.isRightColor; });
    ASSERT_TRUE(f.h.Shown("Canvas/Brewing/Result"));
    EXPECT_EQ(recipe.QualityLvl, 4);
    EXPECT_EQ(f.mini.amountOfBadBubbles, 0.0f);
}

TEST(MiniGame, UntappedRightBubblesThatBurstCountAsBadAndWrongOnesDoNot) {
    BrewingFixture f;
    FinalResultFormula& recipe = f.RecipeOf(1, 2);
    f.Lay(f.IngredientsOf(recipe));
    int expired = 0;
    // Watch the bubbles burst by themselves, counting the right ones that got away.
    for (int i = 0; i < 60 * 200 && !f.h.Shown("Canvas/Brewing/Result"); ++i) {
        int now = 0;
        for (Node* bubble : f.mini.AllBubbles) {
            auto* b = bubble->GetComponent<BubbleBehaiviour>();
            if (b->isBadBall) {
                EXPECT_TRUE(b->isRightColor);
                ++now;
            }
        }
        // A bad bubble keeps its flag while it stays in the list, so each pass recounts the total
        // instead of adding to it. The count has to be taken before the frame advances, because
        // the list is empty once the boil is over.
        expired = now;
        f.h.Frames(1);
    }
    // Each bad bubble leaves one "++" line in the log, giving a second count independent of the
    // flags.
    const int lines = static_cast<int>(std::count(f.h.Log().begin(), f.h.Log().end(), "++"));
    EXPECT_EQ(lines, static_cast<int>(f.mini.amountOfBadBubbles));
    EXPECT_EQ(static_cast<float>(expired), f.mini.amountOfBadBubbles);
    EXPECT_GT(expired, 0);
    EXPECT_EQ(recipe.QualityLvl,
              MiniGameWhenBoil::QualityForShare(
                  (f.mini.amountOfBadBubbles / f.mini.amountOfBubbles) * 100.0f));
    EXPECT_TRUE(f.mini.AllBubbles.empty());
}

TEST(MiniGame, TappingWrongBubblesMakesThemBadAndBurstsBesideThem) {
    BrewingFixture f;
    FinalResultFormula& recipe = f.RecipeOf(1, 2);
    f.Lay(f.IngredientsOf(recipe));
    int tappedWrong = 0;
    bool sawBurst = false;
    for (int i = 0; i < 60 * 200 && !f.h.Shown("Canvas/Brewing/Result"); ++i) {
        for (Node* bubble : f.mini.AllBubbles) {
            auto* b = bubble->GetComponent<BubbleBehaiviour>();
            if (!bubble->ActiveInHierarchy() || b->scale.x <= 0.0f)
                continue;
            // Counted before the tap, which hides the bubble; the visibility check above then
            // skips it on later frames, so no bubble is counted twice.
            if (!b->isRightColor)
                ++tappedWrong;
            // Saved before the tap so that the burst is compared with where the bubble stood when
            // it was hit.
            const Vector3 at = bubble->WorldPosition();
            b->OnTap();
            EXPECT_FALSE(bubble->ActiveInHierarchy());
            // The burst of a tapped bubble stands one unit left of it and half a unit below.
            for (std::size_t k = 0; k < f.h.GetScene().Root().ChildCount(); ++k) {
                Node* n = f.h.GetScene().Root().Child(k);
                if (n->Name() == "BurstTemplate" && n->ActiveSelf()) {
                    const Vector3 p = n->WorldPosition();
                    if (std::abs(p.x - (at.x - 1.0f)) < 1e-4f &&
                        std::abs(p.y - (at.y - 0.5f)) < 1e-4f)
                        sawBurst = true;
                }
            }
        }
        f.h.Frames(1);
    }
    EXPECT_TRUE(sawBurst);
    // Right bubbles are tapped too, so none escapes and the wrong taps alone make up the bad
    // count.
    EXPECT_EQ(f.mini.amountOfBadBubbles, static_cast<float>(tappedWrong));
}

TEST(MiniGame, TheAdBubbleComesFirstAndOutlivesTheBoil) {
    BrewingFixture f;
    f.Lay(f.IngredientsOf(f.RecipeOf(1, 2)));
    auto adUp = [&] {
        for (std::size_t k = 0; k < f.h.GetScene().Root().ChildCount(); ++k) {
            Node* n = f.h.GetScene().Root().Child(k);
            if (n->Name() == "AdBubble" && n->ActiveInHierarchy())
                return n;
        }
        // The cast gives both returns the type Node*; a bare nullptr would make the lambda's
        // deduced return type conflict.
        return static_cast<Node*>(nullptr);
    };
    // The two waits bracket the ad bubble's appearance between 0.49 and 0.51 seconds into the
    // boil.
    f.h.Wait(0.49);
    EXPECT_EQ(adUp(), nullptr);
    f.h.Wait(0.02);
    Node* ad = adUp();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(f.mini.AllBubbles.empty());
    EXPECT_NEAR(ad->WorldPosition().y, -1.94f, 0.05f);
    // End the boil with a reward while the ad bubble is still rising: it keeps going.
    f.brew.GetReward(nullptr);
    f.h.Frames(1);
    // Comparing the pointer shows that the same bubble survived the end of the boil, not a new
    // one.
    EXPECT_EQ(adUp(), ad);
    f.h.Wait(6.0);
    EXPECT_EQ(adUp(), nullptr);
}

}  // namespace
}  // namespace cauldron::testing
