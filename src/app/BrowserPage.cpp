#include "app/BrowserPage.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <utility>

#include "app/App.h"
#include "app/GameSession.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace cauldron::BrowserPage {

namespace {

bool firstFrame = true;
// The run the page's frames drive, for the test hook below; null once it has ended.
AppRun* current = nullptr;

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
    current = nullptr;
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
    current = run.get();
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

namespace {

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    out += '"';
}

}  // namespace

// The page's answer to a fullscreen request, and the player leaving fullscreen through the
// browser's own controls (web/shell.html).
extern "C" EMSCRIPTEN_KEEPALIVE void cauldron_fullscreen_shown(int on) {
    cauldron::AppRun* run = cauldron::BrowserPage::current;
    if (cauldron::GameSession* session = run != nullptr ? run->Session() : nullptr)
        session->FullscreenShown(on != 0);
}

// A phone's back gesture, caught by the page in its history (web/shell.html): the game hears
// it as a back key, which does what Escape does on a desktop, in its next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void cauldron_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
}

// The browser test's eyes: where a node is on the game's reference canvas, whether it is shown
// and what its label reads, as JSON ("null" when there is no such node). The test then touches
// the page there, as a player's finger would; it never presses the node from inside.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cauldron_node(const char* path) {
    static std::string json;
    json = "null";
    cauldron::GameSession* session = cauldron::BrowserPage::current != nullptr
                                         ? cauldron::BrowserPage::current->Session()
                                         : nullptr;
    if (session == nullptr || path == nullptr)
        return json.c_str();
    cauldron::Scene& scene = session->GetScene();
    cauldron::Node* node = scene.Find(path);
    if (node == nullptr || node->IsDestroyed())
        return json.c_str();
    const cauldron::Rect r = node->CanvasRect();
    char numbers[200];
    std::snprintf(numbers, sizeof numbers,
                  "{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f,\"canvasW\":%.1f,"
                  "\"canvasH\":%.1f,\"shown\":%s",
                  r.x, r.y, r.w, r.h, scene.canvasSize.x, scene.canvasSize.y,
                  node->ActiveInHierarchy() ? "true" : "false");
    json = numbers;
    if (const auto* label = node->GetComponent<cauldron::Label>()) {
        json += ",\"text\":";
        AppendJsonString(json, label->text);
    }
    json += '}';
    return json.c_str();
}

#endif
