/*
 * Runs AudioManager in a small scene against a recorder, to check how cues are found by name and
 * how one registry stays in charge. The tests build a Registry, start its scene and then read the
 * recorder's history or the scene's nodes. AudioManager::instance is static and so outlives a
 * test's objects, which is why the second test also checks that destroying the scene sets it back
 * to null.
 */
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "platform/AudioSource.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/headless/RecordingAudio.h"

namespace cauldron {
namespace {

struct Registry {
    Platform platform;
    RecordingAudio audio{[] { return 0.0; }};
    // Declared after the platform and the recorder, so it is destroyed before them; the scene is
    // built on that platform, which points at the recorder.
    std::unique_ptr<Scene> scene;
    AudioManager* first = nullptr;

    Registry() {
        platform.audio = &audio;
        scene = std::make_unique<Scene>(platform);
        first = &scene->Root().AddChild("Audio").AddComponent<AudioManager>();
        first->sounds = {{"ButtonClick", "a.wav", 0.7f, 1.0f, nullptr},
                         {"ButtonClick2", "b.wav", 0.5f, 1.2f, nullptr},
                         {"ButtonClick", "duplicate.wav", 1.0f, 1.0f, nullptr}};
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : audio.History())
            out.push_back(p.clip);
        return out;
    }
};

TEST(AudioManager, PlaysByExactNameWithEachSoundsOwnSettings) {
    Registry r;
    r.scene->Start();
    EXPECT_EQ(AudioManager::instance, r.first);
    r.first->Play("ButtonClick");
    r.first->Play("ButtonClick2");
    // These differ from a real name by case, by being too short or too long, or by being empty. A
    // miss must add nothing to the history, which therefore holds two clips below.
    for (const char* miss : {"buttonclick", "Button", "ButtonClick3", ""})
        r.first->Play(miss);
    EXPECT_EQ(r.Played(), (std::vector<std::string>{"a.wav", "b.wav"}));  // first of equal names
    EXPECT_FLOAT_EQ(r.audio.History()[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(r.audio.History()[1].pitch, 1.2f);
    // A cue that still sounds starts over on its own source; others overlap.
    r.first->Play("ButtonClick");
    ASSERT_EQ(r.audio.History().size(), 3u);
    EXPECT_EQ(r.audio.History()[2].clip, "a.wav");
    EXPECT_TRUE(r.first->sounds[0].source->IsPlaying());
    r.first->Volume("ButtonClick", 0.1f);
    EXPECT_FLOAT_EQ(r.first->sounds[0].volume, 0.1f);
    EXPECT_FLOAT_EQ(r.first->sounds[0].source->volume,
                    0.7f);  // the source keeps its start-up volume
}

TEST(AudioManager, ASecondRegistryRemovesItselfAndLeavesTheFirstAlone) {
    Registry r;
    auto& second = r.scene->Root().AddChild("Audio2").AddComponent<AudioManager>();
    second.sounds = {{"Win", "w.wav", 1.0f, 1.0f, nullptr}};
    r.scene->Start();
    r.scene->Frame(1.0 / 60.0);
    EXPECT_EQ(AudioManager::instance, r.first);
    EXPECT_EQ(r.scene->Find("Audio2"), nullptr);
    std::vector<AudioSource*> sources;
    r.scene->Find("Audio")->GetComponentsInChildren(sources);
    // One source for each entry in the first registry's list, the duplicate name included.
    EXPECT_EQ(sources.size(), 3u);
    r.scene.reset();
    EXPECT_EQ(AudioManager::instance, nullptr);
}

}  // namespace
}  // namespace cauldron
