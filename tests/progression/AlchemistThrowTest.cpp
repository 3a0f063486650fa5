#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "brewing/AlchemistAnim.h"
#include "persistence/PersistenceFixture.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"

namespace cauldron::testing {
namespace {

const std::string kHand = "World/Alchemist/ItemToThrow";

// A way for a throw to come to its end, normally or cut short.
struct ThrowEnd {
    const char* name;
    std::function<void(Harness&)> end;
};

void PrintTo(const ThrowEnd& e, std::ostream* out) {
    *out << e.name;
}

const ThrowEnd kEnds[] = {
    {"TheClipsEndKey", [](Harness& h) { h.Wait(0.7); }},
    // One long frame runs past the end key: it still fires.
    {"AFrameSkip", [](Harness& h) { h.Session().Frame(3.0, false); }},
    // The book's clip takes over before the throw's end key.
    {"TheBookTakingOver", [](Harness& h) { h.Tap("Canvas/Menu/Achievements"); }},
    // The run ends mid-throw; the next starts unblocked.
    {"ARestart", [](Harness& h) { h.Restart(); }},
};

class ThrowEnds : public ::testing::TestWithParam<ThrowEnd> {};

TEST_P(ThrowEnds, TheThrowBlocksTheIngredientPanelUntilItEnds) {
    Workshop w;
    Harness& h = w.h;
    w.Buy({"Toad Eye", "Bat Wing"});
    h.ClearSounds();
    h.Tap(kIngredientRows + "Toad Eye/Button");
    h.Tap(kIngredientRows + "Toad Eye/Menu/ToCauldron");
    ASSERT_TRUE(AlchemistAnim::isAnimatingThrow);
    ASSERT_TRUE(h.Shown(kHand));
    EXPECT_EQ(h.Get<SpriteRenderer>(kHand).picture, w.Ingredient("Toad Eye").Icon);
    // While he throws, the panel does not answer.
    h.Tap(kIngredientRows + "Bat Wing/Button");
    EXPECT_FALSE(h.Shown(kIngredientRows + "Bat Wing/Menu"));

    GetParam().end(h);
    h.Frames(1);
    EXPECT_FALSE(AlchemistAnim::isAnimatingThrow);
    EXPECT_FALSE(h.Shown(kHand));
    h.Tap(kIngredientRows + "Bat Wing/Button");
    EXPECT_TRUE(h.Shown(kIngredientRows + "Bat Wing/Menu"));
}

INSTANTIATE_TEST_SUITE_P(Alchemist, ThrowEnds, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<ThrowEnd>& info) {
                             return info.param.name;
                         });

TEST(Alchemist, AThrownIngredientSplashesAndAPotionSentBackPlaysNoThrow) {
    Workshop w;
    Harness& h = w.h;
    w.Buy({"Toad Eye"});
    w.TakePotion("Swamp Tonic", 2, 40);
    h.ClearSounds();
    w.SendToCauldron("Toad Eye");
    EXPECT_EQ(h.Sounds().back(), "Splash");
    EXPECT_EQ(h.Find<AlchemistAnim>().animator->CurrentClip(), "Idle");

    h.Tap(kPotionRows + "Swamp Tonic/Button");
    h.Tap(kPotionRows + "Swamp Tonic/Menu/ToCauldron");
    EXPECT_FALSE(AlchemistAnim::isAnimatingThrow);
    EXPECT_FALSE(h.Shown(kHand));
}

}  // namespace
}  // namespace cauldron::testing
