/*
 * Checks how the game finds its data and assets folders, and that its command line agrees with the
 * README and the project version. The folder tests build small layouts under a temporary root and
 * pass GameFiles::Find a given folder, possibly empty, and the executable's folder. The command
 * line tests run the built game itself and read what it prints.
 */
#include "app/GameFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using cauldron::GameFiles;

namespace {

// A scratch folder with the layouts the game may be found in.
class GameFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so tests run side by side do not share a folder. Clearing
        // it first removes whatever an interrupted run left behind.
        root_ = fs::temp_directory_path() /
                ("cauldron-gamefiles-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Makes the least that Find accepts, two empty folders, and returns the same path so a layout
    // can be built and named in one expression.
    fs::path Files(const fs::path& at) {
        fs::create_directories(at / "data");
        fs::create_directories(at / "assets");
        return at;
    }

    fs::path root_;
};

TEST_F(GameFilesTest, FindsTheInstalledShareFolderBeforeTheExecutablesOwn) {
    const fs::path share = Files(root_ / "prefix" / "share" / "cauldron");
    Files(root_ / "prefix" / "bin");  // a stray copy beside the binary loses to the install
    std::string error;
    const auto found = GameFiles::Find({}, root_ / "prefix" / "bin", error);
    ASSERT_TRUE(found) << error;
    // Paths compare by their text, so the expected one is normalised: "bin/../share" and "share"
    // would otherwise differ.
    EXPECT_EQ(found->root, share.lexically_normal());
    EXPECT_EQ(found->Data(), share.lexically_normal() / "data");
}

TEST_F(GameFilesTest, FindsFilesBesideTheExecutableOfABuildFolder) {
    const fs::path build = Files(root_ / "build");
    std::string error;
    // No share/cauldron exists next to build, so the search falls through to the executable's own
    // folder.
    const auto found = GameFiles::Find({}, build, error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(found->root, build);
}

TEST_F(GameFilesTest, AGivenFolderWinsAndMustHoldBothFolders) {
    Files(root_ / "prefix" / "share" / "cauldron");
    const fs::path given = Files(root_ / "given");
    std::string error;
    auto found = GameFiles::Find(given, root_ / "prefix" / "bin", error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(found->root, given);

    // Half a layout is not taken, nor silently replaced by the installed one.
    fs::create_directories(root_ / "half" / "data");
    found = GameFiles::Find(root_ / "half", root_ / "prefix" / "bin", error);
    EXPECT_FALSE(found);
    // The message must name the refused folder, so the player can see which path was wrong.
    EXPECT_NE(error.find((root_ / "half").string()), std::string::npos) << error;
}

TEST_F(GameFilesTest, NothingFoundNamesWhereItLookedAndTheWayOut) {
    fs::create_directories(root_ / "bin");
    std::string error;
    EXPECT_FALSE(GameFiles::Find({}, root_ / "bin", error));
    EXPECT_NE(error.find((root_ / "share" / "cauldron").string()), std::string::npos) << error;
    EXPECT_NE(error.find("--resources"), std::string::npos) << error;
}

TEST(GameFilesExecutable, IsTheFolderOfTheRunningProgram) {
    // The test binary itself: /proc/self/exe names it whatever the current folder is.
    const fs::path folder = GameFiles::ExecutableFolder("ignored");
    // The name must match the test program's file name; renaming that program means changing it
    // here too.
    EXPECT_TRUE(fs::exists(folder / "cauldron_tests_app")) << folder;
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    // Reads at most 4095 characters at a time, so a longer line arrives in pieces that are simply
    // joined. A pipe that cannot be opened gives an empty string, and the program's exit status is
    // not looked at.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    pclose(pipe);
    return out;
}

// The README's command line table is the game's manual page: every option that --help prints
// has its row, and every row is an option the game takes.
TEST(CommandLine, ReadmeTableListsExactlyTheOptionsOfHelp) {
    const std::string help = Output(std::string(CAULDRON_BINARY) + " --help");
    std::set<std::string> fromHelp;
    // An option must follow a line start, white space or a comma, so dashes inside a word do not
    // count. The name ends at the first character that is not a lower-case letter or hyphen:
    // "--resources=DIR" would give "--resources".
    const std::regex helpOption(R"((?:^|[\s,])(--[a-z][a-z-]*))");
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        for (std::sregex_iterator it(line.begin(), line.end(), helpOption), end; it != end; ++it)
            fromHelp.insert((*it)[1]);
    }
    // Stops here if the game printed no help; otherwise two empty sets could compare as equal.
    ASSERT_TRUE(fromHelp.count("--help")) << help;

    std::ifstream readme(fs::path(CAULDRON_SOURCE_DIR) / "README.md");
    std::set<std::string> fromReadme;
    // Matches only an option that opens a table row, so options mentioned elsewhere in the README
    // are ignored.
    const std::regex row(R"(^\| `(--[a-z][a-z-]*))");
    for (std::string line; std::getline(readme, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row))
            fromReadme.insert(m[1]);
    }
    EXPECT_EQ(fromHelp, fromReadme) << help;
}

TEST(CommandLine, VersionIsOneLineWithTheProjectsNumber) {
    // Compares the whole output, final line break included, so any extra line fails the test.
    EXPECT_EQ(Output(std::string(CAULDRON_BINARY) + " --version"),
              std::string("cauldron ") + CAULDRON_VERSION + "\n");
}

}  // namespace
