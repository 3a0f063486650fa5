/*
 * Checks the settings store, the date text and the random source. The settings tests work on real
 * files in a fresh temporary folder and open a second store on the same path to see what reached
 * the disk. The random tests use fixed seeds, so each run repeats the same draws.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DateTime.h"
#include "platform/FileFaults.h"
#include "platform/PreferenceStore.h"
#include "platform/RandomSource.h"

namespace cauldron {
namespace {

namespace fs = std::filesystem;

// The seed can be the same from run to run, so whatever an earlier run left at this path is
// removed first. Tests need different names, or one would wipe the other's folder.
fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("cauldron-test-" + name + "-" +
                          std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PreferenceStore, DefaultsForAbsentKeysAndValuesSurviveARestart) {
    const fs::path dir = FreshFolder("prefs");
    {
        // This store is gone before the next one opens the file, so the values read further down
        // come from disk.
        DebugLog log;
        PreferenceStore prefs(dir / "prefs.json", &log);
        EXPECT_EQ(prefs.GetInt("Coins", 500), 500);
        EXPECT_EQ(prefs.GetString("BoilLvlStage", "One"), "One");
        prefs.SetInt("Coins", 42);
        prefs.SetString("BoilLvlStage", "Two");
        // A key of the other kind reads as the default.
        EXPECT_EQ(prefs.GetInt("BoilLvlStage", 7), 7);
    }
    DebugLog log;
    PreferenceStore again(dir / "prefs.json", &log);
    EXPECT_EQ(again.GetInt("Coins", 500), 42);
    EXPECT_EQ(again.GetString("BoilLvlStage", "One"), "Two");
    // The keys stand in alphabetical order although Coins was set first, and the default 500 read
    // earlier was never written.
    EXPECT_EQ(ReadAll(dir / "prefs.json"), "{\n  \"BoilLvlStage\": \"Two\",\n  \"Coins\": 42\n}\n");
    again.DeleteAll();
    EXPECT_EQ(again.GetInt("Coins", 500), 500);
    // Nothing calls Save after DeleteAll, so this store finds the key gone only if the deletion
    // itself reached the file.
    PreferenceStore cleared(dir / "prefs.json", &log);
    EXPECT_FALSE(cleared.HasKey("Coins"));
}

TEST(PreferenceStore, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path dir = FreshFolder("prefs-fail");
    DebugLog log;
    PreferenceStore prefs(dir / "prefs.json", &log);
    prefs.SetInt("Coins", 10);
    const std::string before = ReadAll(dir / "prefs.json");
    {
        // The temporary file cannot be made, as in a folder that turned read-only.
        FileFaults::Scope readOnly(
            [](FileStep step, const fs::path&) { return step == FileStep::Create ? EROFS : 0; });
        // The fault lasts until the block ends. The new value fails to reach the disk, yet the
        // call returns normally and the failure shows in the log.
        prefs.SetInt("Coins", 20);
    }
    EXPECT_EQ(ReadAll(dir / "prefs.json"), before);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find("Settings not saved"), std::string::npos);
    EXPECT_EQ(prefs.GetInt("Coins"), 20);  // kept in memory for the next write
    // No value is set again here: Save alone must write the 20 still held in memory.
    EXPECT_TRUE(prefs.Save());
    PreferenceStore reread(dir / "prefs.json", &log);
    EXPECT_EQ(reread.GetInt("Coins"), 20);
}

TEST(PreferenceStore, AnUnreadableFileIsKeptAsideNotOverwritten) {
    const fs::path dir = FreshFolder("prefs-bad");
    { std::ofstream(dir / "prefs.json") << "{\"Coins\": 12, broken"; }
    DebugLog log;
    PreferenceStore prefs(dir / "prefs.json", &log);
    EXPECT_EQ(prefs.GetInt("Coins", 500), 500);
    // The kept file's name goes on after this prefix, so the folder is searched for it instead of
    // asking for one exact path.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().starts_with("prefs.json.unreadable-")) {
            ++aside;
            EXPECT_EQ(ReadAll(e.path()), "{\"Coins\": 12, broken");
        }
    }
    EXPECT_EQ(aside, 1);
    ASSERT_EQ(log.Lines().size(), 1u);
}

TEST(DateTime, TextRoundTripIsExactAndTheParserIsStrict) {
    // The first and last dates of the range, and a leap day, which exists only because 2024 is a
    // leap year.
    for (const char* text : {"01/01/0001 00:00:00", "02/29/2024 23:59:59", "12/23/2026 01:33:28",
                             "12/31/9999 23:59:59"}) {
        auto parsed = DateTime::Parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->ToString(), text);
    }
    auto t = DateTime::FromCivil(2026, 12, 23, 1, 33, 28);
    ASSERT_TRUE(t);
    EXPECT_EQ(DateTime::Parse(t->ToString()), t);
    EXPECT_EQ(t->AddSeconds(3600).ToString(), "12/23/2026 02:33:28");
    // 90 * 60 is 5400 seconds, which comes back as 90 minutes, positive because t is the earlier
    // time.
    EXPECT_DOUBLE_EQ(t->AddSeconds(90 * 60).MinutesSince(*t), 90.0);
    // Each text breaks one rule, such as a day or month that does not exist, missing leading
    // zeros, hour 24, a T for the space, or a trailing space.
    for (const char* bad : {"", "02/30/2024 00:00:00", "13/01/2024 00:00:00", "1/1/2024 0:00:00",
                            "12/23/2026 24:00:00", "12/23/2026T01:33:28", "12/23/2026 01:33:28 ",
                            "ab/cd/efgh ij:kl:mn"}) {
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
    }
}

TEST(RandomSource, IntRangeExcludesTheTopAndFloatRangeReachesBothEnds) {
    RandomSource r(7);
    // The top, 6, is excluded, so 5 is the largest value that can be drawn and the one sawTop
    // waits for.
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        sawMin |= v == 3;
        sawTop |= v == 5;
    }
    EXPECT_TRUE(sawMin && sawTop);
    // An empty range gives its lower bound instead of failing.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_FLOAT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float f = r.Range(-1.56f, 1.5f);
        EXPECT_GE(f, -1.56f);
        EXPECT_LE(f, 1.5f);
    }
    // The draws alternate between the two sources, so they match only if neither disturbs the
    // other's sequence.
    RandomSource a(99), b(99);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

// A seed draws the same numbers on every standard library (the browser build's libc++ maps an
// engine's output onto a range differently from libstdc++), so a seeded scenario plays alike
// on the desktop and in a browser; these are the numbers the saved scenarios were written on.
TEST(RandomSource, ASeedDrawsTheSameNumbersEverywhere) {
    // All draws below come from one sequence, so adding, dropping or reordering one changes every
    // number after it.
    RandomSource r(1);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i)
        ints.push_back(r.Range(0, 10));
    for (int i = 0; i < 4; ++i)
        ints.push_back(r.Range(-3, 3));
    // This span is 4294967295, too wide for a 32-bit int, so the width of a range cannot be worked
    // out in int.
    ints.push_back(r.Range(INT32_MIN, INT32_MAX));
    EXPECT_EQ(ints, (std::vector<int>{4, 9, 7, 9, 0, 1, 3, 9, -3, -2, -3, -1, -1347502133}));
    EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.387910724f);
    EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.34556073f);
    EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.669746041f);
}

}  // namespace
}  // namespace cauldron
