#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/MiniGameWhenBoil.h"
#include "core/GameSettings.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/TapTargets.h"
#include "support/Harness.h"

namespace cauldron::testing {
namespace {

const std::string kPanel = "Canvas/SettingsMenu/Window/Panel";

// The loudness the recorder hears now from the voice playing `clip`; -1 when none does.
float VoiceVolume(const Harness& h, const std::string& clip, bool* paused = nullptr) {
    for (const auto& [id, voice] : h.Audio().Voices()) {
        if (voice.clip == clip) {
            // Written only when a voice matches; otherwise the caller's value stays as it was.
            if (paused != nullptr)
                *paused = voice.paused;
            return voice.volume;
        }
    }
    // A muted voice is found with volume 0, so a missing one needs a value below that.
    return -1.0f;
}

// Drags a finger along a slider from its left end to `fraction` of its width.
void Drag(Harness& h, const std::string& path, float fraction) {
    // The player has seen the panel open before the finger lands.
    h.Wait(TapTargets::kSettle);
    const Rect r = h.Find(path)->CanvasRect();
    const float y = r.y + r.h / 2.0f;
    auto event = [&](InputEvent::Kind kind, float x) {
        InputEvent e;
        e.kind = kind;
        e.position = {x, y};
        h.Inject(e);
        h.Frames(1);
    };
    event(InputEvent::Kind::PointerDown, r.x + 2.0f);
    event(InputEvent::Kind::PointerMove, r.x + r.w * fraction * 0.5f);
    event(InputEvent::Kind::PointerUp, r.x + r.w * fraction);
}

TEST(Settings, ChosenInTheWindowAndKeptAcrossARestart) {
    Harness h;
    h.Tap("Canvas/TopBar/Settings");
    ASSERT_TRUE(h.Shown(kPanel));
    Drag(h, kPanel + "/Music", 0.3f);
    Drag(h, kPanel + "/Effects", 0.72f);
    h.Tap(kPanel + "/Relaxed");
    h.Tap(kPanel + "/Mute");
    EXPECT_EQ(h.Get<Label>(kPanel + "/MusicValue").text, "3");
    EXPECT_EQ(h.Get<Label>(kPanel + "/EffectsValue").text, "7");
    h.Tap(kPanel + "/Close");
    EXPECT_FALSE(h.Shown(kPanel));

    h.Restart();
    // Looked up after the restart, so these are the values read back and not those of the object
    // the window changed.
    const GameSettings& s = h.Find<GameSettings>();
    EXPECT_EQ(s.musicVolume, 3);
    EXPECT_EQ(s.effectsVolume, 7);
    EXPECT_TRUE(s.mute);
    EXPECT_TRUE(s.relaxedBubbles);
    EXPECT_FALSE(s.fullscreen);
    h.Tap("Canvas/TopBar/Settings");
    EXPECT_EQ(h.Get<Label>(kPanel + "/Mute/Label").text, "Sound: muted");
    EXPECT_EQ(h.Get<Label>(kPanel + "/Relaxed/Label").text, "Relaxed bubbles: on");
    EXPECT_FLOAT_EQ(h.Get<Slider>(kPanel + "/Music").Value(), 3.0f);
    // A new game's reset clears the progress, never the player's settings.
    EXPECT_TRUE(std::filesystem::exists(h.DataFolder() / "settings.json"));
}

// Muted, the volumes fade (their captions, numbers and sliders) and still move; unmuted they
// are drawn as authored again, and the level set while muted is the one heard.
// The text size goes round normal, large, largest and is drawn at that scale; reduced motion
// follows the system until the player chooses, and the choice then outlasts the system's wish.
TEST(Settings, TextSizeAndReducedMotionAreKeptAndReachTheDrawing) {
    Harness::Options o;
    o.reducedMotion = true;
    Harness h(o);
    const Platform& platform = h.Session().GetPlatform();
    EXPECT_TRUE(platform.presentation.reducedMotion);
    EXPECT_FLOAT_EQ(platform.presentation.textScale, 1.0f);
    h.Tap("Canvas/TopBar/Settings");
    EXPECT_EQ(h.Get<Label>(kPanel + "/Motion/Label").text, "Reduced motion: on");
    const std::vector<std::pair<std::string, float>> sizes = {{"Text size: large", 1.2f},
                                                              {"Text size: largest", 1.4f},
                                                              {"Text size: normal", 1.0f},
                                                              {"Text size: large", 1.2f}};
    for (const auto& [text, scale] : sizes) {
        h.Tap(kPanel + "/TextSize");
        EXPECT_EQ(h.Get<Label>(kPanel + "/TextSize/Label").text, text);
        EXPECT_FLOAT_EQ(platform.presentation.textScale, scale);
    }
    h.Tap(kPanel + "/Motion");
    EXPECT_FALSE(platform.presentation.reducedMotion);

    h.Restart();
    const GameSettings& s = h.Find<GameSettings>();
    EXPECT_EQ(s.textSize, GameSettings::TextSize::Large);
    EXPECT_FALSE(s.reducedMotion) << "chosen off, though the system still asks for less motion";
    EXPECT_FLOAT_EQ(h.Session().GetPlatform().presentation.textScale, 1.2f);
}

// Muted, the volumes fade (their captions, numbers and sliders) and still move; unmuted they
// are drawn as authored again, and the level set while muted is the one heard.
TEST(Settings, TheVolumesFadeWhileMuted) {
    Harness h;
    h.Tap("Canvas/TopBar/Settings");
    // Samples a slider's bar, a knob, a caption and a number, in a fixed order so that two results
    // can be compared item by item.
    const auto alphas = [&] {
        return std::vector<float>{h.Get<Image>(kPanel + "/Music").color.a,
                                  h.Get<Image>(kPanel + "/Effects/Knob").color.a,
                                  h.Get<Label>(kPanel + "/MusicCaption").color.a,
                                  h.Get<Label>(kPanel + "/EffectsValue").color.a};
    };
    const std::vector<float> authored = alphas();
    // The parts must start nearly opaque, or the check for less than 0.5 below would not prove a
    // fade.
    for (float a : authored)
        ASSERT_GT(a, 0.9f);
    h.Tap(kPanel + "/Mute");
    for (float a : alphas())
        EXPECT_LT(a, 0.5f);
    EXPECT_EQ(h.Get<Label>(kPanel + "/Mute/Label").color.a, 1.0f) << "the switch itself stays";
    Drag(h, kPanel + "/Music", 0.3f);
    EXPECT_EQ(h.Find<GameSettings>().musicVolume, 3);
    h.Tap(kPanel + "/Mute");
    // An exact comparison: unmuting has to bring back the authored values themselves, with no
    // drift from fading.
    EXPECT_EQ(alphas(), authored);
}

TEST(Settings, ABadFileIsKeptAsideAndTheDefaultsAreUsed) {
    const std::vector<std::string> bad = {
        "{\"musicVolume\": 3,",      // cut off
        "[1, 2]",                    // not an object
        "{\"musicVolume\": 11}",     // out of range
        "{\"effectsVolume\": 2.5}",  // not whole
        "{\"mute\": \"yes\"}",       // not a flag
        "{\"textSize\": \"huge\"}",  // no such size
        "{\"reducedMotion\": 1}",    // not a flag
    };
    for (const std::string& contents : bad) {
        const auto folder = FreshTempFolder("settings-bad");
        std::ofstream(folder / "settings.json") << contents;
        Harness::Options o;
        o.dataFolder = folder;
        Harness h(o);
        const GameSettings& s = h.Find<GameSettings>();
        EXPECT_EQ(s.musicVolume, 6) << contents;
        EXPECT_EQ(s.effectsVolume, 10) << contents;
        EXPECT_FALSE(s.mute) << contents;
        EXPECT_FALSE(s.relaxedBubbles) << contents;
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            if (e.path().filename().string().rfind("settings.json.unreadable-", 0) == 0) {
                ++aside;
                std::ifstream in(e.path());
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, contents);
            }
        }
        EXPECT_EQ(aside, 1) << contents;
        bool logged = false;
        for (const std::string& line : h.Log())
            logged = logged || line.find("Settings file") != std::string::npos;
        EXPECT_TRUE(logged) << contents;
        std::filesystem::remove_all(folder);
    }
}

TEST(Settings, MusicAndEffectsPlayAtThePlayersVolumesAndPauseOutOfSight) {
    Harness h;
    // The night's two loops start with the workshop, scaled by the default music volume (6).
    EXPECT_FLOAT_EQ(VoiceVolume(h, "MusicLoop.wav"), 0.8f * 0.6f);
    EXPECT_FLOAT_EQ(VoiceVolume(h, "Ambience.wav"), 0.7f * 0.6f);

    GameSettings& s = h.Find<GameSettings>();
    s.SetMusicVolume(3);
    s.SetEffectsVolume(5);
    // The new volumes reach voices that are already sounding during a frame, so one has to run
    // before they are read.
    h.Frames(1);
    // Loops already sounding follow the slider.
    EXPECT_FLOAT_EQ(VoiceVolume(h, "MusicLoop.wav"), 0.8f * 0.3f);
    EXPECT_FLOAT_EQ(VoiceVolume(h, "Ambience.wav"), 0.7f * 0.3f);
    h.ClearSounds();
    h.Tap("Canvas/TopBar/Settings");
    ASSERT_FALSE(h.Audio().History().empty());
    const auto click = h.Audio().History().back();
    EXPECT_EQ(click.clip, "ButtonClick.wav");
    // If the cue is not in the content this stays -1, and the comparison below fails instead of
    // passing by chance.
    float authored = -1.0f;
    for (const SoundCue& cue : h.Session().Content().Sounds()) {
        if (cue.name == "ButtonClick")
            authored = cue.volume;
    }
    EXPECT_FLOAT_EQ(click.volume, authored * 0.5f);

    h.Tap(kPanel + "/Mute");
    // Empties the history so that its last entry is the next tap's click. The loops go on
    // sounding, as the music voice is still looked up below. A muted cue is still recorded, with
    // volume 0.
    h.ClearSounds();
    h.Tap(kPanel + "/Relaxed");
    EXPECT_FLOAT_EQ(h.Audio().History().back().volume, 0.0f);
    EXPECT_FLOAT_EQ(VoiceVolume(h, "MusicLoop.wav"), 0.0f);

    bool paused = false;
    InputEvent away;
    away.kind = InputEvent::Kind::Background;
    h.Inject(away);
    h.Frames(1);
    VoiceVolume(h, "MusicLoop.wav", &paused);
    EXPECT_TRUE(paused);
    VoiceVolume(h, "Ambience.wav", &paused);
    EXPECT_TRUE(paused);
    InputEvent back;
    back.kind = InputEvent::Kind::Foreground;
    h.Inject(back);
    h.Frames(1);
    VoiceVolume(h, "MusicLoop.wav", &paused);
    EXPECT_FALSE(paused);
}

// Lays the first two-ingredient recipe, taps nothing, and records each bubble's birth, how
// long it lived and how far it rose, until the boil ends.
struct BoilRecord {
    // The three lists run in parallel: index k stands for the same bubble in each, and for its
    // place in AllBubbles.
    std::vector<double> born;
    std::vector<double> lived;  // -1: still up when the boil ended
    std::vector<float> rose;
    int quality = 0;
};

BoilRecord Boil(bool relaxed) {
    Harness h;
    h.Find<GameSettings>().SetRelaxedBubbles(relaxed);
    auto& mini = h.Find<MiniGameWhenBoil>();
    FinalResultFormula* recipe = nullptr;
    // Takes the first match in content order, so that both runs brew the same recipe.
    for (FinalResultFormula* r : h.Session().Content().Recipes()) {
        if (!r->IsUnsuccesfulPotion && r->lvlOfPoutine == 1 && r->AmountOfIngridients == 2) {
            recipe = r;
            break;
        }
    }
    auto& plates = h.Find<BoilingIngridients>();
    plates.OnItemAddedToBoil(*recipe->FirstIngridient);
    plates.OnItemAddedToBoil(*recipe->SecondIngridient);
    BoilRecord out;
    std::vector<float> startY;
    // The limit of 12,000 frames keeps a boil that never shows its result from hanging the test.
    for (int i = 0; i < 60 * 200 && !h.Shown("Canvas/Brewing/Result"); ++i) {
        const double now = h.GetPlatform().clock.Time();
        for (std::size_t k = 0; k < mini.AllBubbles.size(); ++k) {
            Node* bubble = mini.AllBubbles[k];
            // An index equal to the number of records means a new bubble. As k rises by one,
            // several born in the same frame are added in turn. This relies on burst bubbles
            // keeping their place in AllBubbles.
            if (k == out.born.size()) {
                out.born.push_back(now);
                out.lived.push_back(-1.0);
                out.rose.push_back(0.0f);
                startY.push_back(bubble->GetComponent<BubbleBehaiviour>()->tempPos.y);
            }
            // A negative life means no end has been recorded yet, so the end is taken once, at the
            // first sample that finds the bubble inactive. Times are therefore exact to about a
            // frame.
            if (out.lived[k] < 0.0 && !bubble->ActiveSelf()) {
                out.lived[k] = now - out.born[k];
                out.rose[k] = bubble->GetComponent<BubbleBehaiviour>()->tempPos.y - startY[k];
            }
        }
        h.Frames(1);
    }
    out.quality = recipe->QualityLvl;
    return out;
}

TEST(Settings, RelaxedBubblesLiveTwiceAsLongAtHalfTheRiseAndChangeNothingElse) {
    const BoilRecord usual = Boil(false);
    const BoilRecord relaxed = Boil(true);
    ASSERT_GE(usual.born.size(), 3u);
    // The same bubbles at the same instants, and the same grade for the same play.
    EXPECT_EQ(relaxed.born, usual.born);
    EXPECT_EQ(relaxed.quality, usual.quality);
    int checked = 0;
    for (std::size_t k = 0; k < usual.born.size(); ++k) {
        // Bubbles still up at the end hold -1 and are skipped. The others rise about 1 unit a
        // second for 4 seconds, so about 4 units.
        if (usual.lived[k] >= 0.0) {
            EXPECT_NEAR(usual.lived[k], 4.0, 0.05) << k;
            EXPECT_NEAR(usual.rose[k] / usual.lived[k], 1.0, 0.05) << k;
        }
        // Leaves out relaxed bubbles that ended early. The rest rise at about 0.5 units a second
        // for 8 seconds, which again makes 4.
        if (relaxed.lived[k] >= 0.0 && relaxed.lived[k] > 4.5) {
            EXPECT_NEAR(relaxed.lived[k], 8.0, 0.05) << k;
            // Half the speed for twice the time: it ends as high as it always did.
            EXPECT_NEAR(relaxed.rose[k], usual.rose[k], 0.1) << k;
            ++checked;
        }
    }
    // Without this the test could pass with no long-lived bubble compared at all.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace cauldron::testing
