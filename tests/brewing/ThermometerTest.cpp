#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BrewingFixture.h"
#include "brewing/TempretureRegulation.h"
#include "brewing/UI_Thermometer.h"
#include "core/FlashNotice.h"
#include "platform/Label.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "platform/RandomSource.h"
#include "platform/Slider.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

// The workshop with handles on the thermometer and the effects it drives.
struct ThermometerFixture : BrewingFixture {
    using BrewingFixture::BrewingFixture;

    TempretureRegulation& reg = h.Find<TempretureRegulation>();
    UI_Thermometer& controls = h.Find<UI_Thermometer>();
    Slider& slider = h.Get<Slider>("Canvas/Thermometer/Panel/Plaque/Glass");
    ParticleSystem& fire1 = h.Get<ParticleSystem>("World/Cauldron/Fire1");
    ParticleSystem& fire2 = h.Get<ParticleSystem>("World/Cauldron/Fire2");
    ParticleSystem& bubbles = h.Get<ParticleSystem>("World/Cauldron/Bubble");
    Material& water = h.Get<Material>("World/Cauldron/Water");

    // The sizes, the rate and the wave as the workshop's data made them.
    struct Look {
        float fire1, fire2, rate, frequency, speed, amplitude;
    };
    Look Now() const {
        return {fire1.startSize,
                fire2.startSize,
                bubbles.rateOverTime,
                water.GetFloat(Material::kWaveFrequency),
                water.GetFloat(Material::kWaveSpeed),
                water.GetFloat(Material::kWaveAmplitude)};
    }
    const Look authored = Now();
    void ExpectAuthored() const {
        const Look n = Now();
        EXPECT_FLOAT_EQ(n.fire1, authored.fire1);
        EXPECT_FLOAT_EQ(n.fire2, authored.fire2);
        EXPECT_FLOAT_EQ(n.rate, authored.rate);
        EXPECT_FLOAT_EQ(n.frequency, authored.frequency);
        EXPECT_FLOAT_EQ(n.speed, authored.speed);
        EXPECT_FLOAT_EQ(n.amplitude, authored.amplitude);
    }
};

// The band's edge cases, a stop that had no start and two starts, each played the same way:
// start (or not), set the target where a row gives one, put the slider, let frames pass, stop.
struct RegulationCase {
    const char* what;
    int starts;
    std::optional<float> target;  // written over the drawn one after the starts
    float slider;
    int zone;           // of the slider's position once stopped
    float targetAfter;  // as adjusted; kLastDraw: the last start's draw
};

constexpr float kLastDraw = -1.0f;

const RegulationCase kRegulationCases[] = {
    // Target 50: the band is 42.857..57.143.
    {"target 50, the band's low end", 1, 50.0f, 0.43f, 5, 50.0f},
    {"target 50, the band's high end", 1, 50.0f, 0.57f, 5, 50.0f},
    {"target 50, just below", 1, 50.0f, 0.42f, -4, 50.0f},
    {"target 50, just above", 1, 50.0f, 0.58f, 4, 50.0f},
    {"target 50, the bottom", 1, 50.0f, 0.0f, -1, 50.0f},
    {"target 50, the top", 1, 50.0f, 1.0f, 1, 50.0f},
    {"target 50, a quarter up", 1, 50.0f, 0.25f, -3, 50.0f},
    // Drawn as 3: moved up by the band's half-width to 10.142857, the band 3..17.29.
    {"target 3, inside at the low end", 1, 3.0f, 0.031f, 5, 10.142857f},
    {"target 3, just below", 1, 3.0f, 0.029f, -4, 10.142857f},
    {"target 3, inside at the high end", 1, 3.0f, 0.172f, 5, 10.142857f},
    {"target 3, just above", 1, 3.0f, 0.174f, 4, 10.142857f},
    // Drawn high: held at 92.85714, so the top of the scale is inside the band.
    {"target 97, the top", 1, 97.0f, 1.0f, 5, 92.85714f},
    // No start: the unset target 0 becomes 7.142857, the band 0..14.29.
    {"a stop without a start, low", 0, std::nullopt, 0.1f, 5, 7.142857f},
    {"a stop without a start, half way", 0, std::nullopt, 0.5f, 3, 7.142857f},
    // Two starts: the second draw is the target; one stop ends both.
    {"two starts", 2, std::nullopt, 0.5f, 0, kLastDraw},
};

TEST(Thermometer, RegulationScoresTheBandItsEdgesAndItsStarts) {
    for (const RegulationCase& c : kRegulationCases) {
        SCOPED_TRACE(c.what);
        ThermometerFixture f;
        f.reg.random.Seed(77);
        RandomSource draws(77);
        std::vector<int> drawn;
        for (int i = 0; i < c.starts; ++i) {
            f.reg.StartBoiling();
            drawn.push_back(draws.Range(0, 101));
            // A draw lands on the component at once, adjusted into the scale.
            EXPECT_GE(f.reg.rightSliderValue, TempretureRegulation::kBandHalfWidth);
            EXPECT_LE(f.reg.rightSliderValue, TempretureRegulation::kBandTop);
        }
        if (c.target)
            f.reg.rightSliderValue = *c.target;
        f.slider.SetValue(c.slider);
        f.h.Frames(3);
        EXPECT_EQ(f.reg.IsRegulating(), c.starts > 0);

        float expectedTarget = c.targetAfter;
        int zone = c.zone;
        if (c.targetAfter == kLastDraw) {
            // A seed whose two draws differ, so that the first one cannot pass for the second.
            ASSERT_EQ(drawn.size(), 2u);
            ASSERT_NE(drawn[0], drawn[1]);
            expectedTarget = static_cast<float>(drawn[1]);
            if (expectedTarget < TempretureRegulation::kBandHalfWidth)
                expectedTarget += TempretureRegulation::kBandHalfWidth;
            expectedTarget = std::min(expectedTarget, TempretureRegulation::kBandTop);
            zone = f.reg.MapSliderValue(c.slider);
        }
        const int score = f.reg.StopBoiling();
        EXPECT_EQ(score, zone < 0 ? -zone : zone);
        EXPECT_EQ(f.reg.MapSliderValue(c.slider), zone);
        EXPECT_FLOAT_EQ(f.reg.rightSliderValue, expectedTarget);  // and it stays so

        // Stopped is stopped: no routine of either start still moves the fires.
        EXPECT_FALSE(f.reg.IsRegulating());
        f.ExpectAuthored();
        f.slider.SetValue(c.slider < 0.5f ? 1.0f : 0.0f);
        f.h.Frames(3);
        f.ExpectAuthored();
    }
}

// What the fires, the bubbles and the water show for a zone. Zones the mapping never yields:
// 0 and below -4 only stop the bubbles (every zone at or below 0 does that first), above 5
// nothing changes.
TEST(Thermometer, EachZoneSetsTheFiresTheBubblesAndTheWater) {
    struct Row {
        int zone;
        float fire, rate, frequency, speed, amplitude;
    };
    const Row rows[] = {
        {5, 2.0f, 1.0f, 45.0f, 10.0f, 0.006f},   {4, 2.1f, 10.0f, 47.0f, 11.0f, 0.006f},
        {1, 2.7f, 100.0f, 60.0f, 20.0f, 0.007f}, {-4, 1.7f, 0.0f, 25.0f, 3.0f, 0.004f},
        {-2, 1.2f, 0.0f, 15.0f, 2.0f, 0.004f},   {-1, 0.9f, 0.0f, 20.85f, 1.0f, 0.003f},
    };
    ThermometerFixture f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.zone);
        f.reg.MakeSceneToTempreture(r.zone);
        const auto n = f.Now();
        EXPECT_FLOAT_EQ(n.fire1, r.fire);
        EXPECT_FLOAT_EQ(n.fire2, r.fire);
        EXPECT_FLOAT_EQ(n.rate, r.rate);
        EXPECT_FLOAT_EQ(n.frequency, r.frequency);
        EXPECT_FLOAT_EQ(n.speed, r.speed);
        EXPECT_FLOAT_EQ(n.amplitude, r.amplitude);
    }
    for (int outside : {0, -5, 6}) {
        SCOPED_TRACE(outside);
        f.reg.MakeSceneToTempreture(3);
        const auto hot = f.Now();
        f.reg.MakeSceneToTempreture(outside);
        const auto n = f.Now();
        EXPECT_FLOAT_EQ(n.rate, outside <= 0 ? 0.0f : hot.rate);
        EXPECT_FLOAT_EQ(n.fire1, hot.fire1);
        EXPECT_FLOAT_EQ(n.frequency, hot.frequency);
    }
}

// While it regulates at rest the cauldron's own effects light the fires and leave the water to
// it, instead of their calm look.
TEST(Thermometer, TheRestingCauldronBurnsForItAndCalmsAfter) {
    ThermometerFixture f;
    f.h.Tap("Canvas/Thermometer/Folded");
    f.h.Tap("Canvas/Thermometer/Panel/Start");
    f.reg.rightSliderValue = 50.0f;
    f.slider.SetValue(1.0f);
    f.h.Frames(3);
    EXPECT_TRUE(f.fire1.emitting && f.fire2.emitting && f.bubbles.emitting);
    EXPECT_FLOAT_EQ(f.fire1.startSize, 2.7f);
    EXPECT_FLOAT_EQ(f.water.GetFloat(Material::kWaveSpeed), 20.0f);
    f.h.Tap("Canvas/Thermometer/Panel/Stop");
    EXPECT_EQ(f.h.Get<Label>("Canvas/Thermometer/Panel/Score").text, "Far too hot");
    EXPECT_EQ(f.controls.LastScore(), 1);
    f.h.Frames(2);
    EXPECT_FALSE(f.fire1.emitting || f.fire2.emitting || f.bubbles.emitting);
    f.ExpectAuthored();
}

// It plays only at a resting cauldron: it will not start with something on the plates, and
// laying an ingredient while it runs stops it, scored, and says why.
TEST(Thermometer, PlaysOnlyAtARestingCauldron) {
    ThermometerFixture f;
    FinalResultFormula& recipe = f.RecipeOf(1, 2);
    const std::vector<Item*> items = f.IngredientsOf(recipe);
    f.h.Tap("Canvas/Thermometer/Folded");
    f.h.Tap("Canvas/Thermometer/Panel/Start");
    ASSERT_TRUE(f.reg.IsRegulating());
    f.Lay({items[0]});
    EXPECT_FALSE(f.reg.IsRegulating());
    EXPECT_NE(f.h.Get<Label>("Canvas/Thermometer/Panel/Score").text, "");
    EXPECT_EQ(f.h.Get<Label>("Canvas/Flash/Banner/Message").text,
              UI_Thermometer::kStoppedForBrewText);
    f.ExpectAuthored();

    f.h.Tap("Canvas/Thermometer/Panel/Start");
    EXPECT_FALSE(f.reg.IsRegulating());
    EXPECT_EQ(f.h.Get<Label>("Canvas/Flash/Banner/Message").text, UI_Thermometer::kPlatesBusyText);

    // The brew folds it away; while it boils the wall thermometer does not open.
    f.Lay({items[1]});
    ASSERT_TRUE(ProgressOfMakingPotine::isAllPlatesPlaced);
    EXPECT_FALSE(f.h.Shown("Canvas/Thermometer/Panel"));
    f.h.Frames(1);
    f.h.Tap("Canvas/Thermometer/Folded");
    EXPECT_FALSE(f.h.Shown("Canvas/Thermometer/Panel"));
    EXPECT_EQ(f.h.Get<Label>("Canvas/Flash/Banner/Message").text, kBoilingText);
}

// The guided tour keeps the wall clear: the thermometer shows once the tour is over.
TEST(Thermometer, WaitsForTheTourToEnd) {
    Harness::Options options;
    options.tutorial = true;
    ThermometerFixture f(options);
    f.h.Frames(2);
    EXPECT_FALSE(f.h.Shown("Canvas/Thermometer/Folded"));
    Tutorial::InTutorial = false;
    f.h.Frames(1);
    EXPECT_TRUE(f.h.Shown("Canvas/Thermometer/Folded"));
}

// The score is for the player's eyes only: a brew after a round of the thermometer draws the
// same bubbles and earns the same quality as the same brew without it.
TEST(Thermometer, ABrewAfterItIsTheSameBrew) {
    struct Outcome {
        int quality = 0;
        std::size_t bubbles = 0;
        float fire1 = 0.0f;
        std::vector<float> rises;  // where each bubble first showed, in order
    };
    auto brew = [](bool thermometerFirst) {
        ThermometerFixture f;
        if (thermometerFirst) {
            f.h.Tap("Canvas/Thermometer/Folded");
            f.h.Tap("Canvas/Thermometer/Panel/Start");
            f.slider.SetValue(0.9f);
            f.h.Wait(2.0);
            f.h.Tap("Canvas/Thermometer/Panel/Stop");
        }
        FinalResultFormula& recipe = f.RecipeOf(1, 2);
        f.Lay(f.IngredientsOf(recipe));
        Outcome out;
        out.bubbles = f.mini.AllBubbles.size();
        f.h.Frames(2);
        out.fire1 = f.fire1.startSize;
        // Taps the bubbles on the left half: some right, some wrong.
        std::vector<const BubbleBehaiviour*> seen;
        f.PlayBoil([&](const BubbleBehaiviour& b) {
            const float x = b.GetNode().WorldPosition().x;
            if (std::find(seen.begin(), seen.end(), &b) == seen.end()) {
                seen.push_back(&b);
                out.rises.push_back(x);
            }
            return x < 0.0f;
        });
        out.quality = recipe.QualityLvl;
        return out;
    };
    const Outcome plain = brew(false);
    const Outcome after = brew(true);
    EXPECT_EQ(after.quality, plain.quality);
    EXPECT_EQ(after.bubbles, plain.bubbles);
    // The same bubbles at the same places (to within a sway that follows the clock).
    ASSERT_EQ(after.rises.size(), plain.rises.size());
    for (std::size_t i = 0; i < plain.rises.size(); ++i)
        EXPECT_NEAR(after.rises[i], plain.rises[i], 0.01f) << "bubble " << i;
    EXPECT_FLOAT_EQ(after.fire1, plain.fire1);
}

}  // namespace
}  // namespace cauldron::testing
