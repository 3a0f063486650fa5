#include "app/BrowserPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <utility>

#include "app/App.h"

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace cauldron::BrowserPage {

namespace {

bool firstFrame = true;

void Frame(void* arg) {
    auto* run = static_cast<AppRun*>(arg);
    const double start = emscripten_get_now();
    const bool going = run->Step();
    // How long the game's own frame took, for the page's figures (web/pre.js).
    EM_ASM({ Module.cauldronFrameDone($0, $1); }, emscripten_get_now() - start, firstFrame ? 1 : 0);
    firstFrame = false;
    if (going)
        return;
    emscripten_cancel_main_loop();
    const int code = run->ExitCode();
    const std::string failure = run->Failure();
    // The session saves on its way out (the page persists that before it hears of the end);
    // the window stays, showing the last frame, for as long as the page is open.
    run->Close();
    Ended(code, failure);
}

}  // namespace

void Play(std::unique_ptr<AppRun> run) {
    // Kept for the page's lifetime from here on: main returns while the page runs the frames.
    emscripten_set_main_loop_arg(Frame, run.release(), 0, 0);
}

void Persist() {
    EM_ASM({
        if (Module.cauldronPersist)
            Module.cauldronPersist();
    });
}

void Ended(int exitCode, const std::string& failure) {
    EM_ASM(
        {
            if (Module.cauldronEnded)
                Module.cauldronEnded($0, UTF8ToString($1));
        },
        exitCode, failure.c_str());
}

}  // namespace cauldron::BrowserPage

#endif
