// The settings name the release whose save format the files are in; a run of an older release
// writes none of the files, moves nothing aside and says why on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "persistence/NewerSaveNotice.h"
#include "persistence/PersistenceFixture.h"
#include "persistence/SaveRelease.h"
#include "platform/InputEvent.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"

namespace cauldron::testing {
namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends, and the next run
// or FileBytes call sees the whole text.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(NewerRelease, ASaveMarksItsReleaseInTheSettings) {
    DataFolder folder;
    Workshop w(folder.Run());
    w.Buy({"Toad Eye"});
    w.h.Frames(1);
    // A second store reads the file afresh, so the mark must have reached the disk and not just
    // the running game's memory.
    PreferenceStore reread(folder.path / "prefs.json", nullptr);
    EXPECT_EQ(reread.GetInt(SaveRelease::kKey), SaveRelease::kCurrent);
}

TEST(NewerRelease, ItsFilesAreLeftAsTheyAre) {
    struct Case {
        const char* name;
        bool readableSave;
    };
    for (const Case& c :
         {Case{"a save this build reads", true}, Case{"a save this build cannot read", false}}) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        {
            Workshop first(folder.Run());
            first.Buy({"Toad Eye", "Troll Moss"});
            first.SendToCauldron("Toad Eye");
        }
        // FileBytes gives an empty vector for a file that cannot be opened; without the check
        // below, a missing file would equal a missing file at the end.
        const auto cauldron = FileBytes(folder.path / "cauldron.json");
        ASSERT_FALSE(cauldron.empty());
        if (!c.readableSave)
            WriteText(folder.SaveFile(), "not a save of any release we know");
        // One above kCurrent is the smallest release that counts as newer. This replaces the whole
        // settings file, so the snapshots of it and of the save are taken only afterwards.
        WriteText(folder.path / "prefs.json",
                  "{\"Coins\": 321, \"" + std::string(SaveRelease::kKey) +
                      "\": " + std::to_string(SaveRelease::kCurrent + 1) + "}");
        const auto save = FileBytes(folder.SaveFile());
        const auto prefs = FileBytes(folder.path / "prefs.json");
        {
            Workshop w(folder.Run(true));
            EXPECT_TRUE(w.h.Find<NewerSaveNotice>().IsShown());
            EXPECT_EQ(w.h.Get<Label>("Canvas/NewerSave/Window/Panel/Message").text,
                      NewerSaveNotice::kText);
            EXPECT_FALSE(w.Save("Game"));
            // Deleting, buying and going to the background follow the refused save, and the frames
            // give anything staged a chance to be committed.
            w.Manager().DeleteSaveFile();
            w.Buy({"Bat Wing"});
            InputEvent away;
            away.kind = InputEvent::Kind::Background;
            w.h.Inject(away);
            w.h.Frames(2);
        }
        // Compared once the run has ended, so a write made while it shuts down would show too.
        EXPECT_EQ(FileBytes(folder.SaveFile()), save);
        EXPECT_EQ(FileBytes(folder.path / "prefs.json"), prefs);
        EXPECT_EQ(FileBytes(folder.path / "cauldron.json"), cauldron);
        EXPECT_TRUE(KeptFiles(folder.path).empty());
    }
}

}  // namespace
}  // namespace cauldron::testing
