#include <gtest/gtest.h>

#include <filesystem>

#include "nrbf/CanonicalText.h"
#include "nrbf/NrbfTestSupport.h"
#include "nrbf/SampleSaves.h"
#include "persistence/NewerSaveNotice.h"
#include "persistence/SaveLoadManager.h"
#include "platform/FolderLock.h"
#include "support/Harness.h"

namespace cauldron::nrbf {
namespace {

using testing::Quoted;

// Mono's BinaryFormatter, through tests/nrbf/peer/SavePeer.cs, is the independent judge of the
// format. Without it these tests fail: a skipped check would pass a broken codec.
class MonoPeer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(CAULDRON_NRBF_PEER))
            << "the .NET peer " << CAULDRON_NRBF_PEER
            << " was not built: install Mono (scripts/setup) and build again";
    }

    // Runs the peer and returns what it printed; a failed run fails the test.
    std::string Peer(const std::string& arguments, const char* peer = CAULDRON_NRBF_PEER) {
        int status = 0;
        std::string out =
            testing::Run(std::string(CAULDRON_MONO) + " " + Quoted(peer) + " " + arguments, status);
        EXPECT_EQ(status, 0) << peer << " " << arguments;
        return out;
    }
    // The peer of a later release, whose potions have a Shelf.
    std::string LaterPeer(const std::string& arguments) {
        return Peer(arguments, CAULDRON_NRBF_PEER_EXTENDED);
    }

    testing::TempFolder folder_;
};

TEST_F(MonoPeer, ReadsTheFilesWeWrite) {
    for (const auto& [name, save] :
         {std::pair{"small", samples::Small()}, std::pair{"large", samples::Generated(1000)}}) {
        SCOPED_TRACE(name);
        const std::string file = folder_.File(std::string(name) + ".gamesave");
        testing::WriteFile(file, testing::Encoded(save));
        EXPECT_EQ(Peer("dump " + Quoted(file)), CanonicalText::Print(save));
    }
}

TEST_F(MonoPeer, WeReadTheFilesItWrites) {
    for (const auto& [name, save] :
         {std::pair{"small", samples::Small()}, std::pair{"large", samples::Generated(1000)}}) {
        SCOPED_TRACE(name);
        const std::string file = folder_.File(std::string(name) + ".gamesave");
        const std::string printed = Peer("write-" + std::string(name) + " " + Quoted(file));
        // Both sides build the same graph, or the comparison below would prove little.
        EXPECT_EQ(printed, CanonicalText::Print(save));
        const std::string bytes = testing::ReadFile(file);
        const auto decoded = SaveCodec::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
        EXPECT_EQ(std::get<Save>(decoded), save);
    }
}

// The save tool on both writers' files: dump prints what Mono reads, write makes what Mono reads.
TEST_F(MonoPeer, SaveToolDumpsAndWritesFilesOfBothWriters) {
    const std::string tool = Quoted(CAULDRON_SAVE_TOOL);
    const std::string monoFile = folder_.File("mono.gamesave");
    const std::string expected = Peer("write-small " + Quoted(monoFile));
    const std::string ourFile = folder_.File("ours.gamesave");
    testing::WriteFile(ourFile, testing::Encoded(samples::Small()));

    for (const std::string& file : {monoFile, ourFile}) {
        SCOPED_TRACE(file);
        int status = -1;
        const std::string dumped = testing::Run(tool + " dump " + Quoted(file), status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(dumped, expected);

        const std::string text = folder_.File("dump.txt");
        testing::WriteFile(text, dumped);
        const std::string rewritten = folder_.File("rewritten.gamesave");
        testing::Run(tool + " write " + Quoted(text) + " " + Quoted(rewritten), status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Peer("dump " + Quoted(rewritten)), expected);
    }
}

// A later release adds a field to the potions (Shelf, in the tests' later peer only), and each
// release reads the other's files: .NET reads a file without the field as 0 and skips it where
// its classes lack it; this build reads such a file whole and names the member it does not know.
TEST_F(MonoPeer, ReleasesBeforeAndAfterAFieldReadEachOthersFiles) {
    const Save save = samples::Generated(1000);
    const std::string canonical = CanonicalText::Print(save);
    const auto shelves = [&](int (*shelf)(int)) {
        std::string out;
        for (std::size_t i = 0; i < save.PotioneData->size(); ++i) {
            out += "PotioneData[" + std::to_string(i) +
                   "].Shelf=" + std::to_string(shelf(static_cast<int>(i))) + "\n";
        }
        return out;
    };
    const auto none = [](int) { return 0; };
    const auto written = [](int i) { return i % 9; };

    const std::string ours = folder_.File("ours.gamesave");
    testing::WriteFile(ours, testing::Encoded(save));
    EXPECT_EQ(LaterPeer("dump " + Quoted(ours)), canonical + shelves(none));

    const std::string later = folder_.File("later.gamesave");
    EXPECT_EQ(LaterPeer("write-large " + Quoted(later)), canonical + shelves(written));
    EXPECT_EQ(LaterPeer("dump " + Quoted(later)), canonical + shelves(written));
    EXPECT_EQ(Peer("dump " + Quoted(later)), canonical);

    const std::string bytes = testing::ReadFile(later);
    const auto decoded = SaveCodec::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
    Save expected = save;
    expected.unknownMembers = {"PotioneData[].Shelf"};
    EXPECT_EQ(std::get<Save>(decoded), expected);
}

// The game on a workshop that the later release saved: it says so, and however it is played
// and quit, neither file changes by a byte.
TEST_F(MonoPeer, TheGameLeavesALaterReleasesWorkshopUntouched) {
    const std::filesystem::path data = folder_.File("data");
    std::filesystem::create_directories(data);
    LaterPeer("write-large " + Quoted((data / "save.gamesave").string()));
    testing::WriteFile((data / "prefs.json").string(), std::string("{\"Coins\": 900}\n"));
    const std::string save = testing::ReadFile((data / "save.gamesave").string());
    const std::string prefs = testing::ReadFile((data / "prefs.json").string());
    {
        cauldron::testing::Harness::Options options;
        options.dataFolder = data;
        options.devKeys = true;
        cauldron::testing::Harness h(options);
        EXPECT_TRUE(h.Find<NewerSaveNotice>().IsShown());
        EXPECT_TRUE(h.Shown("Canvas/NewerSave/Window/Panel/Message"));
        EXPECT_TRUE(h.Find<SaveLoadManager>().NewerRelease());
        h.Tap("Canvas/Menu/Shop");
        h.Tap("Canvas/IngredientShop/Window/Panel/List/Content/Toad Eye/Button");
        h.Tap("Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy");
        h.Restart();
        EXPECT_TRUE(h.Find<NewerSaveNotice>().IsShown());
    }
    EXPECT_EQ(testing::ReadFile((data / "save.gamesave").string()), save);
    EXPECT_EQ(testing::ReadFile((data / "prefs.json").string()), prefs);
    std::vector<std::string> names;
    // (The lock file is the folder's, held while a game runs, and holds nothing.)
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().filename() != FolderLock::kFileName)
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "save.gamesave"}));
}

}  // namespace
}  // namespace cauldron::nrbf
