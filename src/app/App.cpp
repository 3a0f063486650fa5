#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/BrowserPage.h"
#include "app/GameFiles.h"
#include "app/GameSession.h"
#include "app/NodeLister.h"
#include "app/ScriptClock.h"
#include "app/SdlFactory.h"
#include "content/ContentError.h"
#include "platform/DataFolder.h"
#include "platform/OutsideFile.h"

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

AppRun::AppRun(const Options& options) : options_(options) {}

AppRun::~AppRun() {
    // The script's run and the session go before the backend they draw on.
    Close();
}

void AppRun::Close() {
    play_.reset();
    session_.reset();
}

std::unique_ptr<AppRun> AppRun::Start(const Options& options) {
    std::unique_ptr<AppRun> run(new AppRun(options));
    const int code = run->Prepare();
    if (code != kRunning)
        run->Finish(code);
    return run;
}

int AppRun::Prepare() {
    const Options& options = options_;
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
    so_.dataFolder = options.dataDir.empty() ? DataFolder::Default() : options.dataDir;
    so_.contentFolder = files->Data();
    so_.assetsFolder = files->Assets();
    so_.seed = options.seed;
    so_.logFile = options.logFile;
    so_.devKeys = options.devKeys;
    // A scripted run must not be interrupted by an ad unless the script's caller asks for one.
    if (options.ads == "fail")
        so_.ads = AdsMode::Fail;
    else if (options.ads == "house" || (options.ads.empty() && options.script.empty()))
        so_.ads = AdsMode::House;
    else
        so_.ads = AdsMode::Off;
    so_.skipTutorial = options.skipTutorial;
    so_.reducedMotion = options.reducedMotion;
#ifdef __EMSCRIPTEN__
    // The browser keeps the data folder only once it is written back to its storage.
    so_.afterCommit = [] { BrowserPage::Persist(); };
#endif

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
        if (!ScriptRunner::Parse(text.bytes, commands_, error)) {
            std::cerr << options.script.string() << ": " << error << '\n';
            failure_ = error;
            return 2;
        }
        for (const auto& c : commands_)
            wantsShot |= c.kind == ScriptCommand::Kind::Shot;
    }

    const bool headlessRun = options.headless || options.listNodes;
    std::string error;
    if (headlessRun) {
        if (wantsShot || options.startupTimes) {
            // A measured start keeps rasters on disk as a player's does; tests' runs do not.
            softwareCanvas_ = SdlFactory::Software(
                so_.assetsFolder, options.width, options.height, error,
                options.startupTimes ? SdlFactory::RasterCacheFolder() : std::filesystem::path());
            if (!softwareCanvas_) {
                std::cerr << "cannot draw screenshots: " << error << '\n';
                return 1;
            }
            headless_.SetCanvas(softwareCanvas_.get());
        }
    } else {
        // A scenario's window starts from nothing kept, so that it plays the same every time.
        window_ = SdlFactory::Window(
            so_.assetsFolder, options.width, options.height, options.script.empty(),
            options.script.empty() ? SdlFactory::RasterCacheFolder() : std::filesystem::path(),
            error);
        if (!window_) {
            std::cerr << "cannot open the window: " << error << " (try --headless)\n";
            return 1;
        }
        backend_ = window_.get();
    }

    const Clock::time_point backendReady = Clock::now();

    // A script may move the wall clock; the machine's clock otherwise.
    if (!options.script.empty()) {
        scriptClock_ = std::make_unique<ScriptClock>(machineClock_, headlessRun);
        so_.dates = scriptClock_.get();
    }
    // A restart in a script starts the game as the command line did; its log goes on.
    start_ = [this] {
        auto session = std::make_unique<GameSession>(*backend_, so_);
        so_.appendLog = true;
        return session;
    };

    try {
        session_ = start_();
        if (session_->LockedOut()) {
            std::cerr << "cauldron: This workshop is already open in another window ("
                      << so_.dataFolder.string() << "); this one writes nothing\n";
        }
        const Clock::time_point sessionReady = Clock::now();
        if (options.startupTimes) {
            session_->Frame(ScriptRunner::kFrameSeconds, true);
            const Clock::time_point drawn = Clock::now();
            Canvas* canvas = backend_->GetCanvas();
            PrintStartupTimes(mainAtNs, Ms(began, backendReady), *session_,
                              Ms(backendReady, sessionReady), Ms(sessionReady, drawn),
                              canvas != nullptr ? canvas->Costs() : CanvasCosts{},
                              Ms(began, drawn));
            return 0;
        }
        if (options.listNodes) {
            NodeLister::Print(session_->GetScene(), std::cout);
            return 0;
        }
        if (!options.script.empty()) {
            play_ = std::make_unique<ScriptRunner::Play>(session_, start_, scriptClock_.get(),
                                                         commands_, std::cout, scriptErrors_);
            return kRunning;
        }
        if (headlessRun) {
            // Without a script a headless run shows one frame and ends: a start-up check.
            session_->Frame(ScriptRunner::kFrameSeconds, false);
            return 0;
        }
        last_ = backend_->Seconds();
        return kRunning;
    } catch (const ContentError& e) {
        std::cerr << e.what() << '\n';
        failure_ = e.what();
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "cauldron: " << e.what() << '\n';
        failure_ = e.what();
        return 1;
    }
}

bool AppRun::Finish(int code) {
    done_ = true;
    exitCode_ = code;
    const std::string errors = scriptErrors_.str();
    if (!errors.empty()) {
        std::cerr << errors << std::flush;
        if (failure_.empty())
            failure_ = errors.substr(0, errors.find('\n'));
    }
    return false;
}

// A frame of play in the window. A long stall (a suspended laptop, a slow disk, a tab in the
// background) counts as one short frame rather than a burst of catch-up frames.
bool AppRun::StepPlay() {
    constexpr double kLongestFrame = ScriptRunner::kLongestFrame;
    if (session_->QuitRequested())
        return Finish(0);
    const double now = backend_->Seconds();
    double dt = now - last_;
    last_ = now;
    if (dt > kLongestFrame)
        dt = kLongestFrame;
    if (dt < 0.0)
        dt = 0.0;
    session_->Frame(dt, true);
    backend_->EndFrame(dt);
    return true;
}

bool AppRun::Step() {
    if (done_)
        return false;
    try {
        if (play_ != nullptr)
            return play_->Step() ? true : Finish(play_->ExitCode());
        return StepPlay();
    } catch (const ContentError& e) {
        std::cerr << e.what() << '\n';
        failure_ = e.what();
        return Finish(1);
    } catch (const std::exception& e) {
        std::cerr << "cauldron: " << e.what() << '\n';
        failure_ = e.what();
        return Finish(1);
    }
}

int App::Run(const Options& options) {
    std::unique_ptr<AppRun> run = AppRun::Start(options);
#ifdef __EMSCRIPTEN__
    BrowserPage::Play(std::move(run));
    return 0;
#else
    while (run->Step()) {
    }
    return run->ExitCode();
#endif
}

}  // namespace cauldron
