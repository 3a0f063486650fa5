/*
 * Adds the music and settings components to nodes that the scene data has already made, then fills
 * their pointers and wires the buttons to the menu. Every part is looked up by path, so a missing
 * node or component throws during the build. The two components are handed on through the context
 * at the end.
 */
#include "scene/SettingsSceneBuilder.h"

#include "core/GameSettings.h"
#include "core/UI_Settings.h"
#include "core/WorkshopMusic.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"

namespace cauldron {

void SettingsSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    GameSettings* settings = ctx.settings;

    // The component goes on the parent node, while the two audio sources must already exist on its
    // children.
    auto& music = nodes.Attach<WorkshopMusic>("Systems/Music");
    music.music = &nodes.Get<AudioSource>("Systems/Music/Tune");
    music.ambience = &nodes.Get<AudioSource>("Systems/Music/Night");

    Node& holder = nodes.At("Canvas/SettingsMenu");
    Node& window = SceneLookup::Below(holder, "Window");
    Node& panel = SceneLookup::Below(window, "Panel");
    // The menu sits on the holder, and the window is handed to it as a separate node below.
    auto& menu = holder.AddComponent<UI_Settings>();
    menu.settings = settings;
    menu.audioManager = ctx.audioManager;
    menu.window = &window;
    Node& musicSlider = SceneLookup::Below(panel, "Music");
    Node& effectsSlider = SceneLookup::Below(panel, "Effects");
    // With no path given, the Slider is looked for on the node itself; the fill and the knob are
    // its children.
    menu.musicSlider = &SceneLookup::Get<Slider>(musicSlider);
    menu.effectsSlider = &SceneLookup::Get<Slider>(effectsSlider);
    menu.musicFill = &SceneLookup::Get<Image>(musicSlider, "Fill");
    menu.effectsFill = &SceneLookup::Get<Image>(effectsSlider, "Fill");
    // This points into the knob's node, so it is valid for as long as that node exists.
    menu.musicKnob = &SceneLookup::Below(musicSlider, "Knob").rect;
    menu.effectsKnob = &SceneLookup::Below(effectsSlider, "Knob").rect;
    menu.musicValue = &SceneLookup::Get<Label>(panel, "MusicValue");
    menu.effectsValue = &SceneLookup::Get<Label>(panel, "EffectsValue");
    menu.muteText = &SceneLookup::Get<Label>(panel, "Mute/Label");
    menu.fullscreenText = &SceneLookup::Get<Label>(panel, "Fullscreen/Label");
    menu.relaxedText = &SceneLookup::Get<Label>(panel, "Relaxed/Label");
    menu.textSizeText = &SceneLookup::Get<Label>(panel, "TextSize/Label");
    menu.motionText = &SceneLookup::Get<Label>(panel, "Motion/Label");
    menu.fullscreenButton = &SceneLookup::Below(panel, "Fullscreen");
    // Both volumes' captions, values and sliders are gathered in one list; the mute button is not
    // among them.
    for (const char* part :
         {"MusicCaption", "MusicValue", "Music", "EffectsCaption", "EffectsValue", "Effects"})
        menu.volumeParts.push_back(&SceneLookup::Below(panel, part));

    // This button lies in the top bar, outside the window, so it is looked up from the root. The
    // listeners refer to the component itself, which must outlive the buttons.
    nodes.Get<Button>("Canvas/TopBar/Settings").AddListener([&menu] { menu.OpenSettings(); });
    SceneLookup::Get<Button>(panel, "Close").AddListener([&menu] { menu.CloseSettings(); });
    SceneLookup::Get<Button>(panel, "Mute").AddListener([&menu] { menu.OnMuteButtonClick(); });
    SceneLookup::Get<Button>(panel, "Fullscreen").AddListener([&menu] {
        menu.OnFullscreenButtonClick();
    });
    menu.tourButton = &SceneLookup::Below(panel, "Tour");
    SceneLookup::Get<Button>(panel, "Tour").AddListener([&menu] { menu.OnReplayTourClick(); });
    SceneLookup::Get<Button>(panel, "Relaxed").AddListener([&menu] {
        menu.OnRelaxedButtonClick();
    });
    SceneLookup::Get<Button>(panel, "TextSize").AddListener([&menu] {
        menu.OnTextSizeButtonClick();
    });
    SceneLookup::Get<Button>(panel, "Motion").AddListener([&menu] { menu.OnMotionButtonClick(); });
    ctx.settingsMenu = &menu;
    ctx.workshopMusic = &music;
}

}  // namespace cauldron
