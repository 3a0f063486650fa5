#include <gtest/gtest.h>

#include <filesystem>

#include "nrbf/CanonicalText.h"
#include "nrbf/NrbfTestSupport.h"
#include "nrbf/SampleSaves.h"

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
    std::string Peer(const std::string& arguments) {
        int status = 0;
        std::string out = testing::Run(
            std::string(CAULDRON_MONO) + " " + Quoted(CAULDRON_NRBF_PEER) + " " + arguments,
            status);
        EXPECT_EQ(status, 0) << "peer " << arguments;
        return out;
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

}  // namespace
}  // namespace cauldron::nrbf
