#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/DebugLog.h"
#include "platform/KeepAside.h"
#include "platform/OutsideFile.h"
#include "platform/PreferenceStore.h"

namespace cauldron {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("cauldron-outside-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Whatever stands at a path: a FIFO with no writer, a link to a device, a folder, a file over
// the limit. Each is refused at once with its reason, and nothing is read from it.
TEST(OutsideFile, RefusesWhatIsNotASmallRegularFileWithoutBlocking) {
    const fs::path dir = FreshFolder("kinds");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        OutsideFile::Status status;
        const char* reason;
        std::string bytes = {};
    };
    const std::vector<Case> cases = {
        {"nothing there", [](const fs::path&) {}, OutsideFile::Status::Missing, ""},
        {"an empty file", [](const fs::path& p) { std::ofstream{p}; }, OutsideFile::Status::Read,
         ""},
        {"a file at the limit",
         [](const fs::path& p) { std::ofstream{p} << std::string(100, 'x'); },
         OutsideFile::Status::Read, "", std::string(100, 'x')},
        {"a file a byte over the limit",
         [](const fs::path& p) { std::ofstream{p} << std::string(101, 'x'); },
         OutsideFile::Status::Failed, "it is 101 bytes, more than the 100 it can be"},
        {"a FIFO with no writer",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         OutsideFile::Status::Failed, "it is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         OutsideFile::Status::Failed, "it is not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         OutsideFile::Status::Failed, "it is a folder"},
        {"a link to a file",
         [](const fs::path& p) {
             std::ofstream{p.string() + ".target"} << "linked";
             fs::create_symlink(p.string() + ".target", p);
         },
         OutsideFile::Status::Read, "", "linked"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / ("f" + std::to_string(n++));
        c.make(path);
        const auto started = std::chrono::steady_clock::now();
        const OutsideFile::Contents read = OutsideFile::Read(path, 100);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.reason);
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

// Regression: a kept name was picked by looking first, and a second unreadable file kept in
// the same second overwrote the first while the log said both were kept.
TEST(KeepAside, FilesKeptInTheSameSecondKeepTheirOwnNames) {
    const fs::path dir = FreshFolder("aside");
    std::set<fs::path> kept;
    for (int i = 0; i < 3; ++i) {
        std::ofstream(dir / "prefs.json") << "broken " << i;
        std::string error;
        const auto aside = KeepAside::Move(dir / "prefs.json", "20261225T030000Z", error);
        ASSERT_TRUE(aside) << error;
        kept.insert(*aside);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    }
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(kept.count(dir / "prefs.json.unreadable-20261225T030000Z-2"));
    int i = 0;
    for (const fs::path& p : {dir / "prefs.json.unreadable-20261225T030000Z",
                              dir / "prefs.json.unreadable-20261225T030000Z-2",
                              dir / "prefs.json.unreadable-20261225T030000Z-3"}) {
        std::ifstream in(p);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "broken " + std::to_string(i++));
    }
}

// The settings store reads its file the careful way too: a link to /dev/zero or a FIFO in its
// place starts the game with defaults at once and is kept aside, as a file that does not parse.
TEST(PreferenceStore, ALinkToADeviceOrAFifoStartsWithDefaultsAndIsKeptAside) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
        const fs::path dir = FreshFolder(fifo ? "prefs-fifo" : "prefs-zero");
        if (fifo) {
            ASSERT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/zero", dir / "prefs.json");
        }
        DebugLog log;
        PreferenceStore prefs(dir / "prefs.json", &log);
        EXPECT_EQ(prefs.GetInt("Coins", 500), 500);
        ASSERT_EQ(log.Lines().size(), 1u);
        // A link at the settings' name is never followed, wherever it leads.
        EXPECT_NE(log.Lines()[0].find(fifo ? "it is not a regular file" : "it is a link"),
                  std::string::npos)
            << log.Lines()[0];
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "prefs.json")));
        prefs.SetInt("Coins", 7);
        EXPECT_TRUE(fs::is_regular_file(dir / "prefs.json"));
    }
}

// The most memory the process has held so far, in bytes (its peak resident set).
std::size_t PeakResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(6))) * 1024;
    }
    return 0;
}

// A settings file is one flat object: a megabyte of nested arrays under a key is refused at the
// first of them, having taken little more than the file itself, instead of a tree of a million
// values (48 MB) built first and refused after.
TEST(PreferenceStore, NestedValuesAreRefusedWithoutBuildingThem) {
    const fs::path dir = FreshFolder("prefs-nested");
    {
        std::ofstream out(dir / "prefs.json");
        out << "{\"Coins\": " << std::string(PreferenceStore::kLargestFile - 16, '[');
    }
    const std::size_t before = PeakResident();
    DebugLog log;
    PreferenceStore prefs(dir / "prefs.json", &log);
    const std::size_t grown = PeakResident() - before;
    EXPECT_EQ(prefs.GetInt("Coins", 500), 500);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"Coins\" is neither a whole number nor a text"),
              std::string::npos)
        << log.Lines()[0];
    // The file read whole, twice its size for the reading, and room for the sanitizers.
    EXPECT_LT(grown, 2 * PreferenceStore::kLargestFile + (8u << 20)) << grown;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cauldron
