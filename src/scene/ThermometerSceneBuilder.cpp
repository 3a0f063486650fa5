/*
 * Builds the thermometer in two halves: a TempretureRegulation on the cauldron, which holds the
 * flames, bubbles and water, and a UI_Thermometer on the canvas, which holds the buttons and
 * readouts. Both share one slider, and the controls keep a pointer to the regulation. The
 * regulation is made first because the controls and the cauldron's effects are pointed at it.
 * Pointers from the context are copied as they are at this moment, so whatever fills them must
 * have run before.
 */
#include "scene/ThermometerSceneBuilder.h"

#include "brewing/BoilInSceneController.h"
#include "brewing/TempretureRegulation.h"
#include "brewing/UI_Thermometer.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// The column of thermometer/mercury.svg is 506 units long, of which the 26 at its foot stay in
// the bulb's neck at level 0 and the other 480 span the scale.
constexpr float kMercuryAtZero = 26.0f / 506.0f;

}  // namespace

void ThermometerSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    Node& cauldron = nodes.At("World/Cauldron");
    auto& regulation = cauldron.AddComponent<TempretureRegulation>();
    Node& holder = nodes.At("Canvas/Thermometer");
    Node& panel = SceneLookup::Below(holder, "Panel");
    Node& glass = SceneLookup::Below(panel, "Plaque/Glass");
    // The slider is on the glass itself; its knob is a child of the glass and is fetched further
    // down.
    regulation.sliderTermometr = &SceneLookup::Get<Slider>(glass);
    regulation.BubbleParticle = &SceneLookup::Get<ParticleSystem>(cauldron, "Bubble");
    regulation.waterMaterial = &SceneLookup::Get<Material>(cauldron, "Water");
    regulation.Fire1 = &SceneLookup::Below(cauldron, "Fire1");
    regulation.Fire2 = &SceneLookup::Below(cauldron, "Fire2");
    // The results are dropped on purpose: these calls only check that each flame node carries a
    // particle system, so that bad scene data fails here while the scene is being built.
    SceneLookup::Get<ParticleSystem>(*regulation.Fire1);
    SceneLookup::Get<ParticleSystem>(*regulation.Fire2);
    // The effects controller is optional, so it is asked for with GetComponent, which gives null,
    // and not with SceneLookup::Get, which would throw.
    if (auto* effects = cauldron.GetComponent<BoilInSceneController>())
        effects->thermometer = &regulation;

    auto& controls = holder.AddComponent<UI_Thermometer>();
    controls.regulation = &regulation;
    // Taken from the regulation and not looked up again, so that both components are sure to work
    // on the same slider.
    controls.slider = regulation.sliderTermometr;
    controls.folded = &SceneLookup::Below(holder, "Folded");
    controls.panel = &panel;
    controls.startButton = &SceneLookup::Below(panel, "Start");
    controls.stopButton = &SceneLookup::Below(panel, "Stop");
    controls.mercury = &SceneLookup::Get<Image>(panel, "Plaque/Mercury");
    // 26 / 506 is about 0.051, so roughly a twentieth of the mercury picture counts as empty.
    controls.mercuryEmpty = kMercuryAtZero;
    controls.knob = &SceneLookup::Below(glass, "Knob").rect;
    controls.score = &SceneLookup::Get<Label>(panel, "Score");
    controls.hint = &SceneLookup::Get<Label>(panel, "Hint");
    // The notice line, brew controller and plates are passed on without a check; a builder that
    // sets them after this one would leave the controls with the old value.
    controls.notice = ctx.flash;
    controls.audioManager = ctx.audioManager;
    controls.brew = ctx.brew;
    controls.plates = ctx.plates;
    // Passes an address and not a value read now, so the controls can ask about the tutorial when
    // they need to know.
    controls.inTutorial = &Tutorial::InTutorial;

    // The folded thermometer is itself the button that opens the panel. The listeners refer to the
    // controls, which must outlive the buttons' clicks.
    SceneLookup::Get<Button>(*controls.folded).AddListener([&controls] {
        controls.OpenThermometer();
    });
    SceneLookup::Get<Button>(panel, "Close").AddListener([&controls] {
        controls.CloseThermometer();
    });
    SceneLookup::Get<Button>(panel, "Start").AddListener([&controls] {
        controls.OnStartButtonClick();
    });
    SceneLookup::Get<Button>(panel, "Stop").AddListener([&controls] {
        controls.OnStopButtonClick();
    });
}

}  // namespace cauldron
