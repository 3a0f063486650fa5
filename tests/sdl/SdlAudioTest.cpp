/*
 * Plays short generated tones through the audio player and checks what it reports about each
 * voice, then checks the resampler by itself on plain samples. A play call returns a voice number,
 * which the later calls take; zero means that nothing was started. Clips end on the mixer's own
 * time, so tests that need an ended voice poll for it with a time limit instead of sleeping for a
 * fixed time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "TestAssets.h"
#include "platform/sdl/PitchResampler.h"
#include "platform/sdl/SdlAudio.h"

namespace cauldron::sdl::test {
namespace {

// Waits, up to a generous limit, for the mixer thread to make `done` true.
bool Eventually(const std::function<bool()>& done) {
    // At most 300 waits of 10 ms, about 3 seconds. The check after the loop covers the last wait.
    for (int i = 0; i < 300; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Long enough to be still playing when a test asks; the short one is over in 50 ms.
        assets.Tone("Long.wav", 3.0);
        assets.Tone("Blip.wav", 0.05);
    }

    SdlAudio::Options Options() const {
        SdlAudio::Options o;
        o.assets = assets.Root();
        return o;
    }

    TestAssets assets;
};

TEST_F(AudioTest, PlaysReportsPlayingAndStops) {
    SdlAudio audio(Options());
    ASSERT_FALSE(audio.Silent());
    const int voice = audio.Play("Long.wav", 0.8f, 1.0f, false);
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.Pause(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
    audio.Resume(voice);
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.SetVolume(voice, 0.2f);
    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));

    const int once = audio.Play("Blip.wav", 1.0f, 1.0f, false);
    const int looped = audio.Play("Blip.wav", 1.0f, 1.0f, true);
    EXPECT_NE(once, looped);
    EXPECT_TRUE(Eventually([&] { return !audio.IsPlaying(once); }));
    // The same clip started at the same time has already run out once, so only looping can keep
    // this voice going.
    EXPECT_TRUE(audio.IsPlaying(looped));
}

TEST_F(AudioTest, AFinishedVoiceCannotTouchTheVoiceNowOnItsChannel) {
    SdlAudio::Options options = Options();
    // With a single channel the second voice must take over the one the first has left.
    options.mixingChannels = 1;
    SdlAudio audio(options);
    const int first = audio.Play("Blip.wav", 1.0f, 1.0f, false);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(Eventually([&] { return !audio.IsPlaying(first); }));
    const int second = audio.Play("Long.wav", 1.0f, 1.0f, false);
    ASSERT_GT(second, 0);
    // The old number must no longer reach the channel, or these calls would silence the second
    // voice.
    audio.Stop(first);
    audio.Pause(first);
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_FALSE(audio.IsPlaying(first));
}

TEST_F(AudioTest, ChannelsGrowWhenAllAreBusy) {
    SdlAudio::Options options = Options();
    options.mixingChannels = 4;
    SdlAudio audio(options);
    std::vector<int> voices;
    // Looped, so no voice ends and frees its channel while the others start: 20 voices need 20
    // channels, and 4 exist at first.
    for (int i = 0; i < 20; ++i)
        voices.push_back(audio.Play("Long.wav", 0.1f, 1.0f, true));
    for (int v : voices)
        EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_GE(audio.MixingChannels(), 20);
}

TEST_F(AudioTest, MissingClipsAndOtherPitchesAreHandled) {
    SdlAudio audio(Options());
    EXPECT_EQ(audio.Play("Nowhere.wav", 1.0f, 1.0f, false), 0);
    // The file exists one step from a folder below the root, but this name leads out of the root
    // and is refused like a missing one.
    EXPECT_EQ(audio.Play("../Long.wav", 1.0f, 1.0f, false), 0);
    EXPECT_FALSE(audio.IsPlaying(0));
    for (float pitch : {0.5f, 1.3f, 1.3004f, 0.0f, 100.0f}) {
        const int voice = audio.Play("Long.wav", 1.0f, pitch, false);
        EXPECT_GT(voice, 0) << pitch;
        EXPECT_TRUE(audio.IsPlaying(voice)) << pitch;
    }
}

TEST_F(AudioTest, AFailingDeviceFallsBackToSilence) {
    SdlAudio::Options options = Options();
    options.driver = "no-such-driver";
    SdlAudio audio(options);
    // SDL's dummy driver takes the samples without a sound, so voices still start and play as
    // usual.
    EXPECT_FALSE(audio.Silent());
    EXPECT_EQ(audio.Driver(), "dummy");
    const int voice = audio.Play("Long.wav", 1.0f, 1.0f, false);
    EXPECT_GT(voice, 0);
    EXPECT_TRUE(audio.IsPlaying(voice));
}

TEST(PitchResampler, StretchesTimeAndKeepsChannelsApart) {
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 100; ++i) {
        stereo.push_back(static_cast<std::int16_t>(i * 10));  // left: a ramp
        stereo.push_back(-1000);                              // right: constant
    }
    struct Case {
        float pitch;
        std::size_t frames;
    };
    // The frame count is 100 divided by the pitch, rounded: 100 / 1.5 = 66.7 gives 67.
    for (const Case& k : {Case{1.0f, 100}, Case{2.0f, 50}, Case{0.5f, 200}, Case{1.5f, 67}}) {
        SCOPED_TRACE(k.pitch);
        const auto out = PitchResampler::Resample(stereo, 2, k.pitch);
        ASSERT_EQ(out.size(), k.frames * 2);
        for (std::size_t i = 0; i < k.frames; ++i) {
            EXPECT_EQ(out[i * 2 + 1], -1000);
            // Output frame i reads the ramp at i times the pitch, between samples if need be: at
            // pitch 0.5 frame 1 gives 5. Past the end the last sample holds, so frame 199 gives
            // 990, not 995.
            const double expected = std::min(i * k.pitch, 99.0f) * 10.0;
            EXPECT_NEAR(out[i * 2], expected, 1.0);
        }
    }
    EXPECT_TRUE(PitchResampler::Resample({}, 2, 1.0f).empty());
}

}  // namespace
}  // namespace cauldron::sdl::test
