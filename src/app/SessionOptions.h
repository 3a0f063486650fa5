#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace cauldron {
class DateTimeSource;
}

namespace cauldron {

// Which ads a run shows: the game's own house ads, none, or house ads that never load.
enum class AdsMode { House, Off, Fail };

// What one run of the game is started with.
struct SessionOptions {
    std::filesystem::path dataFolder;     // saves and settings
    std::filesystem::path contentFolder;  // data/*.json
    std::filesystem::path assetsFolder;   // sprites and sounds
    std::optional<std::uint32_t> seed;    // random numbers repeatable when set
    std::filesystem::path logFile;        // debug log lines, one a line; empty: not kept
    bool appendLog = false;               // adds to the log file instead of starting it anew
    bool devKeys = false;                 // developer keys that alter progress
    bool skipTutorial = false;            // a first launch starts past the guided tour
    bool reducedMotion = false;           // the system asks for less motion
    DateTimeSource* dates = nullptr;      // "now"; the system clock when null
    // Off unless asked: tests and tools must not be interrupted by an ad.
    AdsMode ads = AdsMode::Off;
    // Called after each commit that was tried (a browser writes its data folder back to its
    // storage then); none when empty.
    std::function<void()> afterCommit;
};

}  // namespace cauldron
