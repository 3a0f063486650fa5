#include <cstdlib>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/BrowserPage.h"
#include "app/Options.h"
#include "app/WorkshopTransfer.h"
#include "platform/DataFolder.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Rasters come and go by the megabyte. glibc raises its threshold for handing large blocks
    // straight to the system as soon as one is freed, and from then on keeps them in the heap,
    // where a freed raster is seldom given back: a long run's memory then follows the most it
    // ever held, not what it holds.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The threads that rasterise a frame's new pictures would each get an arena of their own,
    // kept for the rest of the run for a few small blocks.
    mallopt(M_ARENA_MAX, 2);
#endif
    cauldron::Options options;
    int exitCode = 0;
    if (!cauldron::Options::Parse(argc, argv, options, exitCode)) {
#ifdef __EMSCRIPTEN__
        // No process ends in a browser: without this the page would wait on its loading
        // screen for ever (a ?script= that could not be fetched names no file, say).
        cauldron::BrowserPage::Ended(
            exitCode,
            exitCode == 0 ? "" : "the game's start options were refused (the console says why)");
#endif
        return exitCode;
    }
    if (!options.exportFile.empty() || !options.importFile.empty()) {
        const std::filesystem::path folder =
            options.dataDir.empty() ? cauldron::DataFolder::Default() : options.dataDir;
        return options.exportFile.empty() ? cauldron::WorkshopTransfer::RunImport(
                                                folder, options.importFile, std::cout, std::cerr)
                                          : cauldron::WorkshopTransfer::RunExport(
                                                folder, options.exportFile, std::cout, std::cerr);
    }
    return cauldron::App::Run(options);
}
