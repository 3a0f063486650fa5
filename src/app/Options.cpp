/*
 * Declares each command-line option with CLI11 and binds it to a field of the caller's struct, so
 * a successful parse fills most fields directly and options not given leave their defaults. The
 * seed and the size go through locals first, because they need a presence test or a check of their
 * own after the parse. A false return means the caller should stop with the exit code; the struct
 * may be partly filled by then.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace cauldron {

bool Options::Parse(int argc, char** argv, Options& out, int& exitCode) {
    CLI::App app{"Cauldron: brew potions in an alchemist's workshop.", "cauldron"};
    app.set_version_flag("--version", std::string("cauldron ") + CAULDRON_VERSION,
                         "Print the game's version and exit");
    // A program can be started with no arguments at all, and assigning a null pointer to a string
    // is undefined.
    if (argc > 0 && argv[0] != nullptr)
        out.program = argv[0];
    app.add_flag("--headless", out.headless,
                 "Run without a window, on a clock driven in fixed steps");
    app.add_option("--script", out.script, "Play a scenario, one command a line")
        ->check(CLI::ExistingFile);
    std::uint32_t seed = 0;
    auto* seedOption = app.add_option("--seed", seed, "Seed the random numbers, to repeat a run");
    app.add_option("--data-dir", out.dataDir,
                   "Folder of the save file and the settings (default $XDG_DATA_HOME/cauldron)");
    app.add_option("--log", out.logFile, "Write the debug log lines to this file, one a line");
    app.add_flag("--list-nodes", out.listNodes,
                 "Print every node's path and whether it is shown, then exit");
    // Kept so that --import can exclude it: giving both is a parse error.
    auto* exportOption =
        app.add_option("--export", out.exportFile,
                       "Write the workshop (the save and the settings) to this file, then exit");
    app.add_option("--import", out.importFile,
                   "Replace the workshop by the one in this file (written by --export), then "
                   "exit")
        ->excludes(exportOption);
    app.add_flag("--dev-keys", out.devKeys,
                 "Turn on the developer keys (S, K, D, Space, P, U), which alter saved progress");
    app.add_option("--ads", out.ads,
                   "Ads: house (the game's own, the default), off (none), or fail (house ads "
                   "that never load); a --script run has none unless it asks")
        ->check(CLI::IsMember({"house", "off", "fail"}));
    app.add_flag("--skip-tutorial", out.skipTutorial,
                 "Start a first launch past the guided tour (the launch is counted as usual)");
    app.add_flag("--reduced-motion", out.reducedMotion,
                 "The system asks for reduced motion: the game follows until the player "
                 "chooses in its settings (the browser's page passes prefers-reduced-motion)");
    app.add_flag("--startup-times", out.startupTimes,
                 "Draw the first frame, print where the start-up's time went (ms), then exit");
    app.add_option("--resources", out.resources,
                   "Folder holding the game's data/ and assets/ (default: found from where the "
                   "game is installed)");
    std::string size;
    app.add_option("--size", size,
                   "Window or screenshot size in pixels, WIDTHxHEIGHT (default 540x960)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version by throwing too, so they also end here; exit prints the
        // text and gives the code, 0 for those two.
        exitCode = app.exit(e);
        return false;
    }
    // Tests presence, not value: --seed 0 is a real seed, while no --seed leaves the optional
    // empty.
    if (seedOption->count() > 0)
        out.seed = seed;
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        // All three parts must be read: 540x960 gives 3, 540x gives 2 and is refused, and 540X960
        // fails on the capital letter.
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 90 || h < 160 ||
            w > 8192 || h > 8192) {
            std::fprintf(stderr,
                         "--size: expected WIDTHxHEIGHT between 90x160 and 8192x8192, got %s\n",
                         size.c_str());
            exitCode = 2;
            return false;
        }
        out.width = w;
        out.height = h;
    }
    return true;
}

}  // namespace cauldron
