/*
 * Runs the save tool as its own process and judges it by what a user would see: exit status,
 * standard output, error text and the files left in the folder. The tests pass their command lines
 * through one helper and use a fresh temporary folder each, so the files they create do not mix.
 * They cover a round trip from text to save and back, and the refusals, after which the save's
 * path must be just as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "nrbf/CanonicalText.h"
#include "nrbf/NrbfTestSupport.h"
#include "nrbf/SampleSaves.h"

namespace cauldron::nrbf {
namespace {

using testing::Quoted;

struct ToolRun {
    // Differs from the 0, 1 and 2 that the tests expect, so a status that was never filled in
    // cannot pass for a result.
    int status = -1;
    std::string out;
    std::string err;
};

// The arguments reach the command line as they are, so callers quote their own paths. Error text
// is redirected to stderr.txt in the test's folder and read back from there, which keeps it apart
// from the output and adds one file to that folder.
ToolRun Tool(const testing::TempFolder& folder, const std::string& arguments) {
    ToolRun run;
    const std::string err = folder.File("stderr.txt");
    run.out = testing::Run(Quoted(CAULDRON_SAVE_TOOL) + " " + arguments + " 2>" + Quoted(err),
                           run.status);
    run.err = testing::ReadFile(err);
    return run;
}

TEST(SaveTool, WritesAFileThatDumpsBackToTheSameText) {
    testing::TempFolder folder;
    const std::string text = CanonicalText::Print(samples::Generated(30));
    testing::WriteFile(folder.File("in.txt"), text);
    const std::string save = folder.File("save.gamesave");
    // With a file already there, the write has to replace it and not merely create one.
    testing::WriteFile(save, std::string("old content"));

    EXPECT_EQ(Tool(folder, "write " + Quoted(folder.File("in.txt")) + " " + Quoted(save)).status,
              0);
    const ToolRun dump = Tool(folder, "dump " + Quoted(save));
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, text);
    // The temporary file took the save's name: nothing else is left in the folder.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // A leftover temporary file adds 100, so it cannot be mistaken for an expected one: three
        // files give 3, three and a temporary one give 103.
        files += entry.path().filename().string().find(".tmp") == std::string::npos ? 1 : 100;
    }
    EXPECT_EQ(files, 3u);  // in.txt, save.gamesave, stderr.txt
}

TEST(SaveTool, ReportsBadInputAndLeavesTheSaveAlone) {
    testing::TempFolder folder;
    const std::string save = folder.File("save.gamesave");
    testing::WriteFile(save, std::string("keep me"));
    const std::string text = folder.File("bad.txt");
    testing::WriteFile(text, std::string("ItemsCapData.Count=1\nItemsCapData[0].Name=\"a\"\n"
                                         "ItemsCapData[0].Cap=three\n"));

    const ToolRun write = Tool(folder, "write " + Quoted(text) + " " + Quoted(save));
    EXPECT_EQ(write.status, 1);
    EXPECT_NE(write.err.find("line 3: a 32-bit decimal integer"), std::string::npos) << write.err;
    EXPECT_EQ(testing::ReadFile(save), "keep me");

    // The untouched "keep me" bytes are no save either, so they also serve as the bad input for a
    // dump, which must fail at byte 0 and print nothing.
    const ToolRun dump = Tool(folder, "dump " + Quoted(save));
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.err.find("byte 0: expected a SerializedStreamHeader"), std::string::npos)
        << dump.err;
    EXPECT_TRUE(dump.out.empty());

    // The game's next start would roll an unfinished save over what the tool writes.
    const std::string good = folder.File("good.txt");
    testing::WriteFile(good, CanonicalText::Print(samples::Generated(3)));
    // The text is good this time, so the refusal has to come from the journal beside the save.
    testing::WriteFile(folder.File("commit.journal"), std::string("unfinished"));
    const ToolRun held = Tool(folder, "write " + Quoted(good) + " " + Quoted(save));
    EXPECT_EQ(held.status, 1);
    EXPECT_NE(held.err.find("start the game once"), std::string::npos) << held.err;
    EXPECT_EQ(testing::ReadFile(save), "keep me");

    // Status 1 means that a known command failed, 2 that the command itself is unknown.
    EXPECT_EQ(Tool(folder, "dump " + Quoted(folder.File("missing"))).status, 1);
    EXPECT_EQ(Tool(folder, "frobnicate").status, 2);
}

// The tool writes no file that the game would refuse at its start: here one whose every
// element shares a long name, which the game's reader cannot take within its memory bound.
TEST(SaveTool, RefusesToWriteAFileTheGameWouldRefuse) {
    testing::TempFolder folder;
    std::string text = "ItemsCapData.Count=6000\n";
    // Spelled out for 6000 elements, the name alone comes to 12,000,000 characters.
    const std::string name(2000, 'n');
    for (int i = 0; i < 6000; ++i) {
        text += "ItemsCapData[" + std::to_string(i) + "].Name=\"" + name + "\"\n";
        text += "ItemsCapData[" + std::to_string(i) + "].Cap=1\n";
    }
    text +=
        "AchivementsData.Count=0\nCharacterData.Count=0\nItemsData.Count=0\n"
        "PotioneData.Count=0\nPotioneInventoryData.Count=0\n";
    testing::WriteFile(folder.File("in.txt"), text);
    const std::string save = folder.File("save.gamesave");
    const auto write = Tool(folder, "write " + Quoted(folder.File("in.txt")) + " " + Quoted(save));
    EXPECT_EQ(write.status, 1);
    EXPECT_NE(write.err.find("bytes of memory"), std::string::npos) << write.err;
    // No save existed before, so a refused write must not leave even a partial one.
    EXPECT_FALSE(std::filesystem::exists(save));
}

}  // namespace
}  // namespace cauldron::nrbf
