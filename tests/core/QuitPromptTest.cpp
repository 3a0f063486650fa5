#include <gtest/gtest.h>

#include "brewing/BoilingIngridients.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "support/Harness.h"

namespace cauldron::testing {
namespace {

void Escape(Harness& h) {
    h.GetPlatform().keyboard.Press("Escape");
    h.Frames(1);
    h.GetPlatform().keyboard.Release("Escape");
    h.Frames(1);
}

// The box asks with the game standing still: a boil under it does not go on (its bubbles
// would rise and burst unseen), and goes on where it was once the player stays.
TEST(QuitPrompt, GameTimeStandsStillWhileItAsks) {
    Harness h;
    auto& brew = h.Find<ProgressOfMakingPotine>();
    auto& plates = h.Find<BoilingIngridients>();
    const GameContent& content = h.Session().Content();
    plates.OnItemAddedToBoil(*content.FindIngredient("Toad Eye"));
    plates.OnItemAddedToBoil(*content.FindIngredient("Troll Moss"));
    h.Wait(2.0);
    ASSERT_TRUE(brew.IsBoiling());
    Escape(h);
    ASSERT_TRUE(h.Shown("Canvas/QuitBox/Window"));
    const int ticks = brew.current;
    const double time = h.GetPlatform().clock.Time();
    h.Wait(5.0);
    EXPECT_EQ(brew.current, ticks);
    EXPECT_EQ(h.GetPlatform().clock.Time(), time);
    h.Tap("Canvas/QuitBox/Window/Panel/Stay");
    h.Wait(1.0);
    EXPECT_GT(brew.current, ticks);
    EXPECT_FALSE(h.Session().QuitRequested());

    // Escape again closes it just as well, and lets time go on.
    Escape(h);
    Escape(h);
    EXPECT_FALSE(h.Shown("Canvas/QuitBox/Window"));
    EXPECT_FALSE(h.GetPlatform().clock.Held());
    Escape(h);
    h.Tap("Canvas/QuitBox/Window/Panel/Quit");
    EXPECT_TRUE(h.Session().QuitRequested());
}

}  // namespace
}  // namespace cauldron::testing
