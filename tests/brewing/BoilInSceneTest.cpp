#include <algorithm>
#include <cmath>
#include <vector>

#include "BrewingFixture.h"
#include "brewing/BoilInSceneController.h"
#include "brewing/CauldronUpgrade.h"
#include "platform/Animator.h"
#include "platform/Light2D.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"

namespace cauldron::testing {
namespace {

using Effects = BoilInSceneController;

struct EffectsFixture : BrewingFixture {
    Effects& effects = h.Find<Effects>();
    Material& water = h.Get<Material>("World/Cauldron/Water");
    SpriteRenderer& waterSprite = h.Get<SpriteRenderer>("World/Cauldron/Water");

    // Emission of the bubble, fire 1, fire 2 and ember systems, in that order.
    std::vector<bool> Emitting() {
        std::vector<bool> out;
        for (const char* name : {"Bubble", "Fire1", "Fire2", "FireAmbers"})
            out.push_back(h.Get<ParticleSystem>(std::string("World/Cauldron/") + name).emitting);
        return out;
    }
    bool LightBoiling() { return h.Get<Animator>("World/Cauldron/PotionLight").GetBool("Boiling"); }
    float Wave(const char* name) { return water.GetFloat(name); }
    void ExpectWater(const Effects::WaveSet& set) {
        EXPECT_FLOAT_EQ(Wave(Material::kWaveFrequency), set.frequency);
        EXPECT_FLOAT_EQ(Wave(Material::kWaveSpeed), set.speed);
        EXPECT_FLOAT_EQ(Wave(Material::kWaveAmplitude), set.amplitude);
    }
    // Brews the recipe to its end and takes the potion.
    void BrewAndTake(FinalResultFormula& recipe) {
        Lay(IngredientsOf(recipe));
        BoilToEnd();
        h.Tap("Canvas/Brewing/Result");
    }
    // Every colour the water takes from now until the fade ends, one entry per change.
    std::vector<Color> FadeSteps() {
        std::vector<Color> seen;
        Color last = waterSprite.color;
        for (int i = 0; i < 120 && effects.IsFading(); ++i) {
            h.Frames(1);
            if (!(waterSprite.color == last))
                seen.push_back(last = waterSprite.color);
        }
        return seen;
    }
};

// Equal to within float rounding: a blend all the way to a colour may differ from it in the
// last bit.
::testing::AssertionResult Near(const Color& a, const Color& b) {
    const float d = std::max(
        {std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
    if (d < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToHex() << " is not " << b.ToHex();
}

const std::vector<bool> kAllOn{true, true, true, true};
const std::vector<bool> kAllOff{false, false, false, false};

TEST(BoilInScene, EffectsFollowTheBrewFromItsStartUntilThePotionIsTaken) {
    EffectsFixture f;
    f.h.Frames(2);
    EXPECT_EQ(f.Emitting(), kAllOff);
    EXPECT_FALSE(f.LightBoiling());
    f.ExpectWater(Effects::kCalmWater);
    const Light2D& light = f.h.Get<Light2D>("World/Cauldron/PotionLight");
    const float restGlow = light.intensity * light.radius;
    // At rest the calm set wins over any other writer, frame after frame.
    f.water.SetFloat(Material::kWaveAmplitude, 0.5f);
    f.h.Frames(1);
    f.ExpectWater(Effects::kCalmWater);

    FinalResultFormula& recipe = f.RecipeOf(1, 2);
    f.Lay(f.IngredientsOf(recipe));
    f.ExpectWater(Effects::kBoilingWater);  // at once, as the brew starts
    EXPECT_TRUE(f.LightBoiling());
    f.h.Frames(2);
    EXPECT_EQ(f.Emitting(), kAllOn);
    EXPECT_FLOAT_EQ(f.h.Get<ParticleSystem>("World/Cauldron/Bubble").rateOverTime, 1.0f);
    f.h.Wait(3.0);
    EXPECT_EQ(f.h.Get<Animator>("World/Cauldron/PotionLight").CurrentClip(), "Boiling");
    EXPECT_GT(light.intensity * light.radius, restGlow * 2.0f);  // the light swells
    EXPECT_FALSE(f.h.Get<ParticleSystem>("World/Cauldron/Fire1").Particles().empty());

    // The finished potion waits on the cauldron: it still boils until it is taken.
    f.BoilToEnd();
    f.h.Frames(2);
    EXPECT_EQ(f.Emitting(), kAllOn);
    EXPECT_TRUE(f.LightBoiling());
    f.ExpectWater(Effects::kBoilingWater);

    f.h.Tap("Canvas/Brewing/Result");
    f.h.Frames(1);
    EXPECT_EQ(f.Emitting(), kAllOff);
    EXPECT_FALSE(f.LightBoiling());
    f.ExpectWater(Effects::kCalmWater);
    // The flames already in the air burn out rather than vanish, and none follow.
    f.h.Wait(3.0);
    EXPECT_TRUE(f.h.Get<ParticleSystem>("World/Cauldron/Fire1").Particles().empty());
    EXPECT_EQ(f.h.Get<Animator>("World/Cauldron/PotionLight").CurrentClip(), "Resting");
    EXPECT_FLOAT_EQ(light.intensity * light.radius, restGlow);  // and sinks back
}

// After a green potion the resting water stays green (through taking it, the rest that
// follows and a cauldron upgrade's new pictures); the next, red brew fades from that green
// in ten steps of a tenth, carrying the embers, the bubbles and the light along.
TEST(BoilInScene, TheWaterKeepsTheLastPotionsColourAndTheNextFadesFromIt) {
    EffectsFixture f;
    FinalResultFormula* green = nullptr;
    FinalResultFormula* red = nullptr;
    for (FinalResultFormula* r : f.content.Recipes()) {
        if (r->IsUnsuccesfulPotion || r->lvlOfPoutine != 1 || r->AmountOfIngridients != 2)
            continue;
        if (r->PotionColor.g > r->PotionColor.r && green == nullptr)
            green = r;
        if (r->PotionColor.r > 0.6f && r->PotionColor.g < 0.4f && red == nullptr)
            red = r;
    }
    ASSERT_TRUE(green != nullptr && red != nullptr);

    const Color authored = f.waterSprite.color;
    f.Lay(f.IngredientsOf(*green));
    const std::vector<Color> first = f.FadeSteps();
    ASSERT_EQ(first.size(), 10u);
    EXPECT_TRUE(Near(first.back(), green->PotionColor));
    EXPECT_EQ(first.front(), Color::Lerp(authored, green->PotionColor, 0.1f));
    f.BoilToEnd();
    f.h.Tap("Canvas/Brewing/Result");
    f.h.Wait(2.0);
    f.h.Find<CauldronUpgrade>().ImproveBoilLvl(nullptr);
    f.h.Frames(2);
    EXPECT_TRUE(Near(f.waterSprite.color, green->PotionColor));
    EXPECT_EQ(f.effects.BasicColorOfWater, first.back());

    f.Lay(f.IngredientsOf(*red));
    f.brew.OnBoilButtonPressed();  // two of the three plates now
    ASSERT_TRUE(ProgressOfMakingPotine::isAllPlatesPlaced);
    const std::vector<Color> second = f.FadeSteps();
    ASSERT_EQ(second.size(), 10u);
    float t = 0.0f;
    for (std::size_t i = 0; i < second.size(); ++i) {
        t += 0.1f;
        SCOPED_TRACE(i);
        EXPECT_EQ(second[i],
                  Color::Lerp(green->PotionColor, red->PotionColor, t > 1.0f ? 1.0f : t));
    }
    EXPECT_TRUE(Near(f.waterSprite.color, red->PotionColor));
    EXPECT_EQ(f.h.Get<ParticleSystem>("World/Cauldron/FireAmbers").startColor, second.back());
    EXPECT_EQ(f.h.Get<ParticleSystem>("World/Cauldron/Bubble").startColor, second.back());
    EXPECT_EQ(f.h.Get<Light2D>("World/Cauldron/PotionLight").color, second.back());
}

}  // namespace
}  // namespace cauldron::testing
