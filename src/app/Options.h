#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cauldron {

// The command line of the game.
struct Options {
    bool headless = false;
    std::filesystem::path script;
    std::optional<std::uint32_t> seed;
    std::filesystem::path dataDir;
    std::filesystem::path logFile;
    // The folder holding the game's data/ and assets/; empty: found from the executable.
    std::filesystem::path resources;
    // Where the executable runs from (argv[0]), for finding the game's files.
    std::string program;
    bool listNodes = false;
    // Write the data folder's workshop to this file, or replace it by the one in this file,
    // without a window, then exit.
    std::filesystem::path exportFile;
    std::filesystem::path importFile;
    bool devKeys = false;
    // "house", "off" or "fail"; empty: house, or off when a script plays.
    std::string ads;
    bool skipTutorial = false;
    bool reducedMotion = false;
    // Draw the first frame (on the window, or headless on a bitmap of --size), print where the
    // start-up's time went and exit.
    bool startupTimes = false;
    int width = 540;
    int height = 960;

    // Parses argv; on --help, --version or a bad option prints what it must and sets
    // `exitCode` (0 for help and version) and returns false.
    static bool Parse(int argc, char** argv, Options& out, int& exitCode);
};

}  // namespace cauldron
