/*
 * Holds developer keys down on the harness's keyboard and checks what they do to coins, potions,
 * the save, the settings and the screenshots, with the flag on and off. One helper drives the keys
 * by pressing, running frames and releasing, so the number of frames decides how often a key's
 * action can repeat. Tests that look at several files or start the game twice use a data folder
 * that outlives the workshop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "core/GameCurrency.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"

namespace cauldron::testing {
namespace {

Harness::Options WithDevKeys() {
    Harness::Options options;
    options.devKeys = true;
    return options;
}

// The key is released after the last frame and no further frame runs, so a caller that waits for a
// later effect has to run one itself.
void Hold(Workshop& w, const std::string& key, int frames = 1) {
    w.h.GetPlatform().keyboard.Press(key);
    w.h.Frames(frames);
    w.h.GetPlatform().keyboard.Release(key);
}

TEST(DevKeys, WithoutTheFlagNoKeyDoesAnything) {
    DataFolder folder;
    Workshop w(folder.Run(false));
    w.Buy({"Toad Eye"});
    w.TakePotion("Swamp Tonic", 2, 48);
    // Taken after a purchase and a potion, so that a key which cleared or rewrote anything would
    // show as a difference in the bytes.
    const std::vector<std::uint8_t> save = FileBytes(folder.SaveFile());
    const std::vector<std::uint8_t> prefs = FileBytes(folder.path / "prefs.json");
    const int coins = GameCurrency::Instance->Coins;

    for (const char* key : {"S", "K", "D", "Space", "P", "U"})
        Hold(w, key, 2);
    EXPECT_EQ(FileBytes(folder.SaveFile()), save);
    EXPECT_EQ(FileBytes(folder.path / "prefs.json"), prefs);
    EXPECT_EQ(GameCurrency::Instance->Coins, coins);
    EXPECT_EQ(w.Potions().existingPotions.size(), 1u);
    EXPECT_EQ(w.Ingredient("Toad Eye").Quantity, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "Screenshot0.png"));
}

TEST(DevKeys, KHeldForNFramesAddsNThousandCoinsAndNBoilParts) {
    Workshop w(WithDevKeys());
    const int coins = GameCurrency::Instance->Coins;
    // The action repeats on each frame the key is down: 3 frames give 3 x 1000 coins and 3 parts.
    Hold(w, "K", 3);
    EXPECT_EQ(GameCurrency::Instance->Coins, coins + 3000);
    EXPECT_EQ(GameCurrency::Instance->BoilParts, 3);
}

TEST(DevKeys, SResetsProgressUDeletesTheFileDClearsTheSettings) {
    DataFolder folder;
    Workshop w(folder.Run(true));
    w.Buy({"Toad Eye", "Troll Moss"});
    w.Brew("Toad Eye", "Troll Moss");
    ASSERT_EQ(w.Potions().existingPotions.size(), 1u);

    Hold(w, "S");
    const nrbf::Save cleared = Decoded(folder.SaveFile());
    EXPECT_TRUE(cleared.PotioneData->empty());
    EXPECT_FALSE(w.Recipe("Swamp Tonic").IsDiscovered);
    // The potion's entry goes with it; only the template stays in the panel.
    w.h.Frames(1);
    EXPECT_EQ(w.Potions().InventoryScrollView->ChildCount(), 1u);

    Hold(w, "U");
    EXPECT_FALSE(std::filesystem::exists(folder.SaveFile()));

    // Without this check, the one after the key press would also pass if the setting had never
    // been stored.
    ASSERT_TRUE(w.h.GetPlatform().prefs->HasKey("Coins"));
    Hold(w, "D");
    EXPECT_FALSE(w.h.GetPlatform().prefs->HasKey("Coins"));
}

TEST(DevKeys, SpaceHandsOverTheDebugPotionsOnceAndSavesEveryTime) {
    Workshop w(WithDevKeys());
    // Read before the key press, because handing the potions over empties this list.
    const std::size_t debugPotions = w.Manager().PotionsToAddInDebug.size();
    ASSERT_GT(debugPotions, 0u);
    // Two frames show that the potions come only once: a second handover would double the count.
    Hold(w, "Space", 2);
    EXPECT_EQ(w.Potions().existingPotions.size(), debugPotions);
    EXPECT_TRUE(w.Manager().PotionsToAddInDebug.empty());
    EXPECT_EQ(Decoded(w.SaveFile()).PotioneData->size(), debugPotions);

    std::filesystem::remove(w.SaveFile());
    Hold(w, "Space");
    EXPECT_TRUE(std::filesystem::exists(w.SaveFile())) << "an empty list still saves";
}

// Writes a marker file where the real canvas would write its picture.
class FileCanvas : public Canvas {
  public:
    Vector2 PixelSize() const override { return {54.0f, 96.0f}; }
    void Begin(Color) override {}
    void Draw(const PictureDraw&) override {}
    void Draw(const TextDraw&) override {}
    void Draw(const RectDraw&) override {}
    void End() override {}
    bool SavePng(const std::string& path, std::string&) override {
        // The last byte is the running number of the picture, starting at '1', so a test can tell
        // which shot wrote a file. It stays a digit up to nine shots.
        WriteBytes(path, {'p', 'n', 'g', static_cast<std::uint8_t>('0' + ++shots)});
        return true;
    }
    int shots = 0;
};

TEST(DevKeys, PNumbersScreenshotsFromZeroInEveryRun) {
    DataFolder folder;
    // Declared before the workshops, which get only its address, so it outlives them and its count
    // runs on through both.
    FileCanvas canvas;
    {
        // The inner scope ends the first run before the second one opens the same folder.
        Workshop w(folder.Run(true));
        w.h.GetPlatform().canvas = &canvas;
        Hold(w, "P", 3);
        EXPECT_EQ(w.Manager().shotIndex, 3);
    }
    for (const char* name : {"Screenshot0.png", "Screenshot1.png", "Screenshot2.png"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.path / name)) << name;
    }
    Workshop w(folder.Run(true));
    w.h.GetPlatform().canvas = &canvas;
    Hold(w, "P");
    // The second run's first picture is the canvas's fourth, so '4' here proves that numbering
    // began again at zero and replaced the first run's file.
    EXPECT_EQ(FileBytes(folder.path / "Screenshot0.png"),
              (std::vector<std::uint8_t>{'p', 'n', 'g', '4'}));
}

}  // namespace
}  // namespace cauldron::testing
