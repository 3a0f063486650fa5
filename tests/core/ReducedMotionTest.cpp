#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brewing/BoilLight.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/MiniGameWhenBoil.h"
#include "core/GameSettings.h"
#include "platform/Label.h"
#include "platform/Light2D.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "quests/TaskManager.h"
#include "support/Harness.h"

namespace cauldron::testing {
namespace {

// What a player sees move during the first two-ingredient boil, and what the boil decides.
struct BoilMotion {
    std::vector<float> light;  // the cauldron light's intensity, a frame at a time while hot
    long particles = 0;        // particles alive, summed over the frames
    std::vector<int> spawnFrames;
    int frames = 0;  // until the result shows
    int quality = 0;
};

BoilMotion Boil(bool reduced) {
    Harness h;
    h.Find<GameSettings>().SetReducedMotion(reduced);
    auto& mini = h.Find<MiniGameWhenBoil>();
    FinalResultFormula* recipe = nullptr;
    for (FinalResultFormula* r : h.Session().Content().Recipes()) {
        if (!r->IsUnsuccesfulPotion && r->AmountOfIngridients == 2 && r->lvlOfPoutine == 1) {
            recipe = r;
            break;
        }
    }
    auto& plates = h.Find<BoilingIngridients>();
    plates.OnItemAddedToBoil(*recipe->FirstIngridient);
    plates.OnItemAddedToBoil(*recipe->SecondIngridient);
    std::vector<ParticleSystem*> systems;
    std::vector<BoilLight*> lights;
    BoilMotion m;
    std::size_t spawned = 0;
    while (!h.Shown("Canvas/Brewing/Result") && m.frames < 60 * 60) {
        h.Frames(1);
        ++m.frames;
        systems.clear();
        h.Session().GetScene().Root().GetComponentsInChildren(systems);
        for (const ParticleSystem* p : systems)
            m.particles += static_cast<long>(p->Particles().size());
        lights.clear();
        h.Session().GetScene().Root().GetComponentsInChildren(lights);
        if (!lights.empty() && lights.front()->Heat() >= 1.0f)
            m.light.push_back(lights.front()->light->intensity);
        if (mini.AllBubbles.size() > spawned) {
            spawned = mini.AllBubbles.size();
            m.spawnFrames.push_back(m.frames);
        }
    }
    m.quality = recipe->QualityLvl;
    return m;
}

TEST(ReducedMotion, CalmerToWatchWithTheBoilUnchanged) {
    const BoilMotion usual = Boil(false);
    const BoilMotion calm = Boil(true);
    // The rules: the same bubbles at the same moments, as long a boil, the same quality.
    EXPECT_EQ(calm.spawnFrames, usual.spawnFrames);
    EXPECT_EQ(calm.frames, usual.frames);
    EXPECT_EQ(calm.quality, usual.quality);
    // Fewer particles: about a third.
    EXPECT_GT(usual.particles, 0);
    EXPECT_LT(calm.particles * 2, usual.particles);
    EXPECT_GT(calm.particles, 0);
    // The glow swells as before and then holds still instead of flickering.
    ASSERT_GT(usual.light.size(), 60u);
    ASSERT_GT(calm.light.size(), 60u);
    const auto spread = [](const std::vector<float>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return *hi - *lo;
    };
    EXPECT_GT(spread(usual.light), 0.05f);
    EXPECT_LT(spread(calm.light), 0.001f);
}

// A visitor's line, a few frames after the quest panel opens, and how long until the next.
struct Typed {
    std::string early;
    std::string whole;
    int framesToNext = 0;
};

Typed QuestLine(bool reduced) {
    Harness h;
    h.Find<GameSettings>().SetReducedMotion(reduced);
    h.Tap("Canvas/Menu/Quests");
    Label* text = nullptr;
    std::vector<TaskManager*> givers;
    h.Session().GetScene().Root().GetComponentsInChildren(givers, true);
    for (TaskManager* giver : givers) {
        if (giver->dialogueText != nullptr && giver->dialogueText->GetNode().ActiveInHierarchy())
            text = giver->dialogueText;
    }
    Typed t;
    if (text == nullptr)
        return t;
    h.Frames(3);
    t.early = text->text;
    const std::string first = text->text;
    while (t.framesToNext < 60 * 30 &&
           (text->text == first || text->text.size() <= 1 || first.rfind(text->text, 0) == 0 ||
            text->text.rfind(first, 0) == 0)) {
        if (text->text.size() > t.whole.size())
            t.whole = text->text;
        h.Frames(1);
        ++t.framesToNext;
    }
    return t;
}

TEST(ReducedMotion, AVisitorsLineShowsWholeAtOnceAndStaysAsLong) {
    const Typed usual = QuestLine(false);
    const Typed calm = QuestLine(true);
    ASSERT_FALSE(usual.whole.empty());
    EXPECT_LT(usual.early.size(), usual.whole.size()) << "typed a letter at a time";
    EXPECT_EQ(calm.early, usual.whole) << "the whole line at once";
    EXPECT_NEAR(calm.framesToNext, usual.framesToNext, 2);
}

}  // namespace
}  // namespace cauldron::testing
