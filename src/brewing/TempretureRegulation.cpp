/*
 * Turns a slider position into a zone, a whole number whose sign says too hot or too cold and
 * whose size says how near it is to a hidden target, and paints that zone onto fires, bubbles and
 * water. Starting draws the target and launches a per-frame loop, which feeds the slider through
 * MapSliderValue into MakeSceneToTempreture until stopping cancels it. Start has to run before a
 * regulation, because it saves the look that stopping puts back. The loop and the final scoring
 * share the stored band centre, so both judge the slider against the same target.
 */
#include "brewing/TempretureRegulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Slider.h"

namespace cauldron {

namespace {

// Toward zero, in single precision as the rest of the regulation. A value no int can hold (a
// slider value far outside 0..1 handed to a helper) saturates rather than being undefined.
int Truncate(float value) {
    // NaN compares false with both limits below, so it needs its own exit before the cast, which
    // would be undefined for it.
    if (std::isnan(value))
        return 0;
    // The largest float below 2^31. The int maximum has no exact float and would round up to 2^31,
    // so the limit sits one float step lower.
    if (value >= 2147483520.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// A linear map without clamping. start1 must differ from stop1, which holds for the calls from
// MapSliderValue while the slider stays in 0..1: a band that touches 0 or 100 leaves no room on
// that side.
float MapRange(float valueToMap, float start1, float stop1, float start2, float stop2) {
    return (valueToMap - start1) / (stop1 - start1) * (stop2 - start2) + start2;
}

// One row of the scene for a zone.
struct ZoneLook {
    float fireSize;
    float bubbleRate;
    float frequency;
    float speed;
    float amplitude;
};

// Rows for zones 5, 4, 3, 2, 1 (above the band, hotter the lower the number) and -4 .. -1
// (below it, colder towards -1).
constexpr ZoneLook kHot[] = {
    {2.7f, 100.0f, 60.0f, 20.0f, 0.007f},  // 1
    {2.5f, 60.0f, 55.0f, 15.0f, 0.007f},   // 2
    {2.2f, 30.0f, 50.0f, 12.0f, 0.006f},   // 3
    {2.1f, 10.0f, 47.0f, 11.0f, 0.006f},   // 4
    {2.0f, 1.0f, 45.0f, 10.0f, 0.006f},    // 5
};
// Indexed by -zone - 1, so zone -4 reads the last row. The flame grows towards the band while the
// bubbles stay at 0.
constexpr ZoneLook kCold[] = {
    {0.9f, 0.0f, 20.85f, 1.0f, 0.003f},  // -1: the calm water of the resting cauldron
    {1.2f, 0.0f, 15.0f, 2.0f, 0.004f},   // -2
    {1.5f, 0.0f, 22.0f, 2.0f, 0.004f},   // -3
    {1.7f, 0.0f, 25.0f, 3.0f, 0.004f},   // -4
};

ParticleSystem* ParticlesOf(Node* node) {
    return node != nullptr ? node->GetComponent<ParticleSystem>() : nullptr;
}

}  // namespace

void TempretureRegulation::Start() {
    FirePaticle1 = ParticlesOf(Fire1);
    FirePaticle2 = ParticlesOf(Fire2);
    TakeAuthoredLook();
}

// Must run after the particle systems are looked up and before the first MakeSceneToTempreture, or
// a zone's look would be saved as the authored one.
void TempretureRegulation::TakeAuthoredLook() {
    if (FirePaticle1 != nullptr)
        authored_.fire1Size = FirePaticle1->startSize;
    if (FirePaticle2 != nullptr)
        authored_.fire2Size = FirePaticle2->startSize;
    if (BubbleParticle != nullptr)
        authored_.bubbleRate = BubbleParticle->rateOverTime;
    if (waterMaterial != nullptr) {
        authored_.frequency = waterMaterial->GetFloat(Material::kWaveFrequency);
        authored_.speed = waterMaterial->GetFloat(Material::kWaveSpeed);
        authored_.amplitude = waterMaterial->GetFloat(Material::kWaveAmplitude);
    }
}

void TempretureRegulation::RestoreAuthoredLook() {
    if (FirePaticle1 != nullptr)
        FirePaticle1->startSize = authored_.fire1Size;
    if (FirePaticle2 != nullptr)
        FirePaticle2->startSize = authored_.fire2Size;
    if (BubbleParticle != nullptr)
        BubbleParticle->rateOverTime = authored_.bubbleRate;
    if (waterMaterial != nullptr) {
        waterMaterial->SetFloat(Material::kWaveFrequency, authored_.frequency);
        waterMaterial->SetFloat(Material::kWaveSpeed, authored_.speed);
        waterMaterial->SetFloat(Material::kWaveAmplitude, authored_.amplitude);
    }
}

void TempretureRegulation::StartBoiling() {
    StartRoutine(BeginRegulation());
}

Routine TempretureRegulation::BeginRegulation() {
    // Drawn before the loop starts, so that its first frame is already judged against the new
    // target.
    rightSliderValue = static_cast<float>(ChooseRightSliderValue());
    StartRoutine(FollowSlider());
    co_return;
}

// The loop never ends by itself, so nothing here lowers running_; StopBoiling cancels the routine
// and resets the count.
Routine TempretureRegulation::FollowSlider() {
    ++running_;
    for (;;) {
        MakeSceneToTempreture(
            MapSliderValue(sliderTermometr != nullptr ? sliderTermometr->Value() : 0.0f));
        co_await NextFrame{};
    }
}

std::int32_t TempretureRegulation::StopBoiling() {
    StopAllRoutines();
    // Read before the reset below, which would otherwise hide that a regulation ran and leave the
    // last zone's look in place.
    const bool wasRegulating = running_ > 0;
    running_ = 0;
    const int zone = MapSliderValue(sliderTermometr != nullptr ? sliderTermometr->Value() : 0.0f);
    // The workshop's own look comes back, so that the next brew boils with the fires it was
    // made with rather than those of the last zone.
    if (wasRegulating)
        RestoreAuthoredLook();
    // Drops the side: zones -3 and 3 both score 3.
    return std::abs(zone);
}

int TempretureRegulation::MapSliderValue(float value) {
    // Keeps the whole band inside 0..100: a drawn 3 becomes 10.14 and a drawn 100 becomes 92.86. A
    // second call finds the value in range and leaves it alone, so repeated calls agree.
    if (rightSliderValue < kBandHalfWidth)
        rightSliderValue += kBandHalfWidth;
    if (rightSliderValue > kBandTop)
        rightSliderValue = kBandTop;
    const float v = value * 100.0f;
    const float low = std::max(rightSliderValue - kBandHalfWidth, 0.0f);
    const float high = std::min(rightSliderValue + kBandHalfWidth, 100.0f);
    if (low <= v && v <= high)
        return 5;
    // With the target at 50 the band is 42.86..57.14. Slider 0.2 gives 20 / 42.86 * 4 + 1 = 2.87,
    // truncated and negated to -2; slider 0.8 gives 2.87 measured from the hot end, so zone 2.
    if (v < low)
        return FindSliderZonesInMin(v, 0.0f, low, 1.0f, 5.0f);
    return FindSliderZonesInMax(v, 100.0f, high, 1.0f, 5.0f);
}

int TempretureRegulation::FindSliderZonesInMin(float valueToMap, float start1, float stop1,
                                               float start2, float stop2) {
    return -Truncate(MapRange(valueToMap, start1, stop1, start2, stop2));
}

int TempretureRegulation::FindSliderZonesInMax(float valueToMap, float start1, float stop1,
                                               float start2, float stop2) {
    return Truncate(MapRange(valueToMap, start1, stop1, start2, stop2));
}

int TempretureRegulation::ChooseRightSliderValue() {
    return random.Range(0, 101);
}

void TempretureRegulation::MakeSceneToTempreture(int temreture) {
    // The cold rows already hold a rate of 0. This matters for zone 0 and anything below -4, which
    // have no row and leave the fires and the water as they are.
    if (temreture <= 0 && BubbleParticle != nullptr)
        BubbleParticle->rateOverTime = 0.0f;
    const ZoneLook* row = nullptr;
    if (temreture >= 1 && temreture <= 5)
        row = &kHot[temreture - 1];
    else if (temreture >= -4 && temreture <= -1)
        row = &kCold[-temreture - 1];
    if (row == nullptr)
        return;
    for (ParticleSystem* fire : {FirePaticle1, FirePaticle2}) {
        if (fire != nullptr)
            fire->startSize = row->fireSize;
    }
    if (BubbleParticle != nullptr)
        BubbleParticle->rateOverTime = row->bubbleRate;
    if (waterMaterial != nullptr) {
        waterMaterial->SetFloat(Material::kWaveFrequency, row->frequency);
        waterMaterial->SetFloat(Material::kWaveSpeed, row->speed);
        waterMaterial->SetFloat(Material::kWaveAmplitude, row->amplitude);
    }
}

}  // namespace cauldron
