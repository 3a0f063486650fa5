#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/GameFiles.h"
#include "app/GameSession.h"
#include "app/NodeLister.h"
#include "app/ScriptClock.h"
#include "app/ScriptRunner.h"
#include "app/SdlFactory.h"
#include "content/ContentError.h"
#include "platform/DataFolder.h"
#include "platform/OutsideFile.h"
#include "platform/SystemDateTimeSource.h"
#include "platform/headless/HeadlessBackend.h"

namespace cauldron {

namespace {

// The command line's folder first, then the environment's (scripts and tools that start the
// game from elsewhere), else the one found from the executable.
std::filesystem::path GivenResources(const Options& options) {
    if (!options.resources.empty())
        return options.resources;
    if (const char* root = std::getenv("CAULDRON_ROOT"); root != nullptr && *root != '\0')
        return root;
    return {};
}

// Plays in the window until the player closes it: read input, update, draw, present. A long
// stall (a suspended laptop, a slow disk) counts as one short frame rather than a burst of
// catch-up frames.
void FrameLoop(GameSession& session, Backend& backend) {
    constexpr double kLongestFrame = 0.1;
    double last = backend.Seconds();
    while (!session.QuitRequested()) {
        const double now = backend.Seconds();
        double dt = now - last;
        last = now;
        if (dt > kLongestFrame)
            dt = kLongestFrame;
        if (dt < 0.0)
            dt = 0.0;
        session.Frame(dt, true);
        backend.EndFrame(dt);
    }
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One line a benchmark can split: when main began on the wall clock (the time before it, the
// process's own start, is the caller's to subtract), then milliseconds per stage.
void PrintStartupTimes(std::int64_t mainAtNs, double backendMs, const GameSession& session,
                       double sessionMs, double frameMs, const CanvasCosts& costs, double totalMs) {
    const SessionStartTimes& t = session.StartTimes();
    std::printf(
        "startup-times main-at-ns=%lld renderer=%.2f session=%.2f files=%.2f content=%.2f "
        "layout=%.2f build=%.2f start=%.2f frame=%.2f raster=%.2f rasters=%zu present=%.2f "
        "total=%.2f\n",
        static_cast<long long>(mainAtNs), backendMs, sessionMs, t.files * 1e3, t.content * 1e3,
        t.layout * 1e3, t.build * 1e3, t.start * 1e3, frameMs, costs.rasterSeconds * 1e3,
        costs.rasters, costs.presentSeconds * 1e3, totalMs);
    std::fflush(stdout);
}

}  // namespace

int App::Run(const Options& options) {
    const Clock::time_point began = Clock::now();
    const std::int64_t mainAtNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    std::string filesError;
    const std::optional<GameFiles> files = GameFiles::Find(
        GivenResources(options), GameFiles::ExecutableFolder(options.program.c_str()), filesError);
    if (!files) {
        std::cerr << "cauldron: " << filesError << '\n';
        return 1;
    }
    SessionOptions so;
    so.dataFolder = options.dataDir.empty() ? DataFolder::Default() : options.dataDir;
    so.contentFolder = files->Data();
    so.assetsFolder = files->Assets();
    so.seed = options.seed;
    so.logFile = options.logFile;
    so.devKeys = options.devKeys;
    // A scripted run must not be interrupted by an ad unless the script's caller asks for one.
    if (options.ads == "fail")
        so.ads = AdsMode::Fail;
    else if (options.ads == "house" || (options.ads.empty() && options.script.empty()))
        so.ads = AdsMode::House;
    else
        so.ads = AdsMode::Off;
    so.skipTutorial = options.skipTutorial;

    std::vector<ScriptCommand> commands;
    bool wantsShot = false;
    if (!options.script.empty()) {
        // A script is a few hundred lines; anything far larger is not one.
        constexpr std::uintmax_t kLargestScript = 4u * 1024u * 1024u;
        const OutsideFile::Contents text = OutsideFile::Read(options.script, kLargestScript);
        if (text.status != OutsideFile::Status::Read) {
            std::cerr << "cannot read script " << options.script.string() << ": "
                      << (text.status == OutsideFile::Status::Missing ? "no such file" : text.error)
                      << '\n';
            return 2;
        }
        std::string error;
        if (!ScriptRunner::Parse(text.bytes, commands, error)) {
            std::cerr << options.script.string() << ": " << error << '\n';
            return 2;
        }
        for (const auto& c : commands)
            wantsShot |= c.kind == ScriptCommand::Kind::Shot;
    }

    std::unique_ptr<Backend> window;
    HeadlessBackend headless;
    std::unique_ptr<Canvas> softwareCanvas;
    Backend* backend = &headless;
    const bool headlessRun = options.headless || options.listNodes;
    std::string error;
    if (headlessRun) {
        if (wantsShot || options.startupTimes) {
            softwareCanvas =
                SdlFactory::Software(so.assetsFolder, options.width, options.height, error);
            if (!softwareCanvas) {
                std::cerr << "cannot draw screenshots: " << error << '\n';
                return 1;
            }
            headless.SetCanvas(softwareCanvas.get());
        }
    } else {
        window = SdlFactory::Window(so.assetsFolder, options.width, options.height,
                                    options.script.empty(), error);
        if (!window) {
            std::cerr << "cannot open the window: " << error << " (try --headless)\n";
            return 1;
        }
        backend = window.get();
    }

    const Clock::time_point backendReady = Clock::now();

    // A script may move the wall clock; the machine's clock otherwise.
    SystemDateTimeSource machineClock;
    std::unique_ptr<ScriptClock> scriptClock;
    if (!options.script.empty()) {
        scriptClock = std::make_unique<ScriptClock>(machineClock, headlessRun);
        so.dates = scriptClock.get();
    }
    // A restart in a script starts the game as the command line did; its log goes on.
    const ScriptRunner::Starter start = [&backend, &so] {
        auto session = std::make_unique<GameSession>(*backend, so);
        so.appendLog = true;
        return session;
    };

    try {
        std::unique_ptr<GameSession> session = start();
        const Clock::time_point sessionReady = Clock::now();
        if (options.startupTimes) {
            session->Frame(ScriptRunner::kFrameSeconds, true);
            const Clock::time_point drawn = Clock::now();
            Canvas* canvas = backend->GetCanvas();
            PrintStartupTimes(mainAtNs, Ms(began, backendReady), *session,
                              Ms(backendReady, sessionReady), Ms(sessionReady, drawn),
                              canvas != nullptr ? canvas->Costs() : CanvasCosts{},
                              Ms(began, drawn));
            return 0;
        }
        if (options.listNodes) {
            NodeLister::Print(session->GetScene(), std::cout);
            return 0;
        }
        if (!commands.empty() || !options.script.empty()) {
            return ScriptRunner::Run(session, start, scriptClock.get(), commands, std::cout,
                                     std::cerr);
        }
        if (headlessRun) {
            // Without a script a headless run shows one frame and ends: a start-up check.
            session->Frame(ScriptRunner::kFrameSeconds, false);
            return 0;
        }
        FrameLoop(*session, *backend);
        return 0;
    } catch (const ContentError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "cauldron: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace cauldron
