/*
 * Brews two ingredients that make a failed potion, grants the ad reward, and checks that both
 * ingredient places it reveals get their own turn in the discovery window. The book is updated at
 * once, but the windows follow one another, each opened by the OK of the one before, and the
 * brew's result is up after the last.
 */
#include <gtest/gtest.h>

#include "progression/ProgressionFixture.h"

namespace cauldron::testing {
namespace {

int KnownPlaces(const GameContent& content) {
    int known = 0;
    for (const FinalResultFormula* r : content.Recipes()) {
        if (r->IsUnsuccesfulPotion)
            continue;
        // Each flag counts as 0 or 1, so a recipe with two known places adds 2.
        known +=
            static_cast<int>(r->FristItemDiscovered) + static_cast<int>(r->SecondItemDiscovered) +
            static_cast<int>(r->ThirdItemDiscovered) + static_cast<int>(r->ForthItemDiscovered);
    }
    return known;
}

// The window's words: which ingredient, in which recipe.
std::string Shown(ProgressionFixture& f) {
    // Joins both names, so two reveals that share the ingredient or the recipe still give
    // different texts.
    return f.h.Get<Label>(kDiscovery + "/Revealed/IngredientName").text + " in " +
           f.h.Get<Label>(kDiscovery + "/Name").text;
}

TEST(RewardOnAFailedBrew, BothOfItsRevealsAreShownOneAfterTheOther) {
    ProgressionFixture f;
    auto& plates = f.h.Find<BoilingIngridients>();
    plates.OnItemAddedToBoil(f.Ingredient("Toad Eye"));
    plates.OnItemAddedToBoil(f.Ingredient("Honeycomb"));
    f.h.Frames(2);
    ASSERT_TRUE(f.Brew().IsBoiling());
    // Grants the reward directly, with no ad shown or watched.
    f.Brew().GetReward(nullptr);
    f.h.Frames(1);
    // Its two reveals are both in the book at once.
    EXPECT_EQ(KnownPlaces(f.Content()), 2);
    ASSERT_TRUE(f.h.Shown(kDiscovery));
    const std::string first = Shown(f);
    f.h.Tap(kDiscovery + "/OK");
    ASSERT_TRUE(f.h.Shown(kDiscovery)) << "the second reveal was never shown";
    EXPECT_NE(Shown(f), first);
    f.h.Tap(kDiscovery + "/OK");
    EXPECT_FALSE(f.h.Shown(kDiscovery));
    EXPECT_TRUE(f.h.Shown("Canvas/Brewing/Result"));
}

}  // namespace
}  // namespace cauldron::testing
