#include "app/GameSession.h"

#include <chrono>
#include <future>
#include <random>
#include <stdexcept>
#include <system_error>

#include "ads/HouseAdService.h"
#include "brewing/TempretureRegulation.h"
#include "content/ContentLoader.h"
#include "content/SceneLayoutReader.h"
#include "core/FlashNotice.h"
#include "core/GameSettings.h"
#include "core/UI_Settings.h"
#include "core/WorkshopMusic.h"
#include "persistence/SaveLoadManager.h"
#include "persistence/WorkshopLockedNotice.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/DataFolder.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneLookup.h"

namespace cauldron {

namespace {

// Seconds since `mark`, which moves on to now.
double Lap(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return seconds;
}

}  // namespace

GameSession::GameSession(Backend& backend, const SessionOptions& options)
    : backend_(backend), options_(options) {
    auto mark = std::chrono::steady_clock::now();
    std::string error;
    if (!DataFolder::Ensure(options_.dataFolder, error))
        throw std::runtime_error(error);
    if (!options_.logFile.empty()) {
        logFile_.open(options_.logFile,
                      std::ios::out | (options_.appendLog ? std::ios::app : std::ios::trunc));
        if (!logFile_)
            throw std::runtime_error("cannot write log file " + options_.logFile.string());
        platform_.log.SetSink([this](const std::string& line) {
            logFile_ << line << '\n' << std::flush;
        });
    }
    if (options_.seed) {
        platform_.random.Seed(*options_.seed);
    } else {
        platform_.random.SeedFromClock();
    }
    platform_.presentation.systemPrefersReducedMotion = options_.reducedMotion;
    platform_.dataFolder = options_.dataFolder;
    platform_.assetsFolder = options_.assetsFolder;
    platform_.contentFolder = options_.contentFolder;
    platform_.dates = options_.dates != nullptr ? options_.dates : &dates_;
    platform_.audio = &backend_.Audio();
    platform_.canvas = backend_.GetCanvas();
    // Two copies of the game on one folder would each write their own state over the other's.
    lock_ = std::make_unique<FolderLock>(options_.dataFolder);
    if (lock_->GetState() == FolderLock::State::HeldElsewhere) {
        StartLockedOut();
        startTimes_.start = Lap(mark);
        return;
    }
    if (lock_->GetState() == FolderLock::State::Unlocked)
        platform_.log.Log("The data folder is not locked (" + lock_->Problem() + ")");
    // Before anything reads the files: a save cut off by a crash is finished first.
    std::vector<CommitJournal::Entry> unapplied;
    FileCommit::Recover(options_.dataFolder, &platform_.log, &unapplied);
    commit_ = std::make_unique<FileCommit>(options_.dataFolder, &platform_.log);
    // A cut-off save that the disk would not take yet: the files may hold half of it, so the
    // run reads its contents from the journal and writes them out with the first commit.
    for (CommitJournal::Entry& e : unapplied)
        commit_->Stage(e.name, std::move(e.bytes));
    platform_.commit = commit_.get();
    prefs_ = std::make_unique<PreferenceStore>(options_.dataFolder / "prefs.json", &platform_.log,
                                               commit_.get());
    platform_.prefs = prefs_.get();

    startTimes_.files = Lap(mark);
    // The scene's layout is read beside the content, which it does not need: a few
    // milliseconds off every start. A fault in either is told as it would be read alone, the
    // content's first.
    const auto readLayout = [this] {
        return SceneLayoutReader::Load(options_.contentFolder / "scene", options_.assetsFolder);
    };
    std::future<SceneLayout> layoutRead;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        layoutRead = std::async(std::launch::async, readLayout);
    } catch (const std::system_error&) {
        // No thread to be had: read after the content.
    }
#endif
    content_ = ContentLoader::Load(options_.contentFolder, options_.assetsFolder);
    startTimes_.content = Lap(mark);
    const SceneLayout layout = layoutRead.valid() ? layoutRead.get() : readLayout();
    startTimes_.layout = Lap(mark);
    if (options_.ads != AdsMode::Off) {
        HouseAdService::Settings ads;
        ads.failLoads = options_.ads == AdsMode::Fail;
        // Its own numbers, so that ads on or off never shift the game's.
        ads.seed = options_.seed ? *options_.seed : std::random_device{}();
        ads_ = std::make_unique<HouseAdService>(ads);
        platform_.ads = ads_.get();
    }
    scene_ = std::make_unique<Scene>(platform_);
    refs_ = WorkshopScene::Build(*scene_, content_, layout, options_.skipTutorial);
    // The thermometer's targets come from numbers of its own, so that playing it never shifts
    // the game's; a repeatable run repeats them too.
    if (auto* thermometer = scene_->FindObjectOfType<TempretureRegulation>(true);
        thermometer != nullptr && options_.seed) {
        thermometer->random.Seed(*options_.seed);
    }
    startTimes_.build = Lap(mark);
    saveLoadManager_ = scene_->FindObjectOfType<SaveLoadManager>(true);
    if (saveLoadManager_ != nullptr)
        saveLoadManager_->devKeys = options_.devKeys;
    if (refs_.settingsMenu != nullptr)
        refs_.settingsMenu->fullscreenAvailable = backend_.CanFullscreen();
    scene_->Start();
    // A page starts in its tab whatever the last run left on; only a tap may make it fill the
    // screen again.
    if (refs_.settings != nullptr && backend_.CanFullscreen() &&
        !backend_.FullscreenFollowsSetting())
        refs_.settings->SetFullscreen(false);
    ApplyFullscreen();
    // What the start-up changed (counters, a new game's first save) is kept from the start.
    CommitChanges();
    startTimes_.start = Lap(mark);
}

void GameSession::StartLockedOut() {
    lockedOut_ = true;
    platform_.log.Log(std::string(WorkshopLockedNotice::kText) + " (" + lock_->Problem() +
                      "); this run reads and writes nothing in " + options_.dataFolder.string());
    const SceneLayout layout =
        SceneLayoutReader::Load(options_.contentFolder / "scene", options_.assetsFolder);
    scene_ = std::make_unique<Scene>(platform_);
    SceneBlueprint::Build(*scene_, layout);
    const SceneLookup nodes(scene_->Root());
    Node& holder = nodes.At("Canvas/WorkshopLocked");
    // The workshop stays in view behind the notice, but none of its numbers and panels: they
    // would show a new game's, not the player's.
    Node& canvas = nodes.At("Canvas");
    for (std::size_t i = 0; i < canvas.ChildCount(); ++i) {
        if (Node* child = canvas.Child(i); child != &holder)
            child->SetActive(false);
    }
    auto& notice = holder.AddComponent<WorkshopLockedNotice>();
    Node& window = SceneLookup::Below(holder, "Window");
    notice.window = &window;
    notice.message = &SceneLookup::Get<Label>(window, "Panel/Message");
    SceneLookup::Get<Button>(window, "Panel/Quit").AddListener([&notice] {
        notice.OnQuitButtonClick();
    });
    scene_->Start();
}

GameSession::~GameSession() {
    RequestQuit();
    // Components may still save or log on the way out.
    scene_.reset();
    platform_.ads = nullptr;
    ads_.reset();
    CommitChanges();
}

void GameSession::RequestQuit() {
    if (quit_)
        return;
    quit_ = true;
    if (saveLoadManager_ != nullptr)
        saveLoadManager_->SaveGame("Quit");
    // Also what an earlier commit could not write gets its last try here.
    if (commit_ != nullptr && commit_->HasPending())
        Commit();
}

void GameSession::CommitChanges() {
    if (commit_ != nullptr && commit_->HasNewChanges())
        Commit();
}

void GameSession::Commit() {
    // Files a newer release wrote are left exactly as they are: nothing this run changed is
    // written over them.
    if (FilesHeld())
        return;
    commit_->Commit();
    if (options_.afterCommit)
        options_.afterCommit();
}

bool GameSession::FilesHeld() {
    if (scene_ != nullptr && saveLoadManager_ != nullptr && saveLoadManager_->NewerRelease())
        filesHeld_ = true;
    return filesHeld_;
}

void GameSession::ApplyFullscreen() {
    if (refs_.settings == nullptr || !backend_.CanFullscreen())
        return;
    if (backend_.TakeFullscreenRefusal() && fullscreen_) {
        // Not kept: the setting says what the screen shows, and so does the next start.
        fullscreen_ = false;
        refs_.settings->SetFullscreen(false);
        platform_.log.Log("The display did not allow fullscreen; the setting is off again");
        if (refs_.settingsMenu != nullptr)
            refs_.settingsMenu->Refresh();
        if (refs_.flash != nullptr)
            refs_.flash->Show("This screen does not allow fullscreen.");
        return;
    }
    if (refs_.settings->fullscreen == fullscreen_)
        return;
    fullscreen_ = refs_.settings->fullscreen;
    backend_.SetFullscreen(fullscreen_);
}

void GameSession::FullscreenShown(bool on) {
    fullscreen_ = on;
    if (refs_.settings == nullptr || refs_.settings->fullscreen == on)
        return;
    refs_.settings->SetFullscreen(on);
    if (refs_.settingsMenu != nullptr)
        refs_.settingsMenu->Refresh();
}

void GameSession::Frame(double seconds, bool draw) {
    events_.clear();
    backend_.PollEvents(events_);
    Canvas* canvas = backend_.GetCanvas();
    const Letterbox fit = canvas != nullptr
                              ? SceneRenderer::FitFor(*scene_, *canvas)
                              : Letterbox::Fit(scene_->canvasSize, scene_->canvasSize);
    for (const auto& [kind, point] : pointed_) {
        InputEvent e;
        e.kind = kind;
        e.position = fit.ToOutput(point);
        events_.push_back(e);
    }
    pointed_.clear();
    for (const InputEvent& e : events_) {
        if (e.kind == InputEvent::Kind::Quit)
            RequestQuit();
        // A phone may end an app in the background without another word: save while it can.
        if (e.kind == InputEvent::Kind::Background && saveLoadManager_ != nullptr) {
            saveLoadManager_->SaveGame("Background");
            if (commit_->HasPending())
                Commit();
        }
        // Nobody should hear the workshop while it is out of sight.
        if (e.kind == InputEvent::Kind::Background && refs_.workshopMusic != nullptr)
            refs_.workshopMusic->Pause();
        if (e.kind == InputEvent::Kind::Foreground && refs_.workshopMusic != nullptr)
            refs_.workshopMusic->Resume();
        // A pointer's press puts the keyboard's focus away until the next key.
        if (e.kind == InputEvent::Kind::PointerDown)
            focus_.PointerUsed();
        router_.Handle(*scene_, e, fit);
        if (e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerUp) {
            platform_.pointer.held = e.kind == InputEvent::Kind::PointerDown;
            platform_.pointer.lastChange = platform_.clock.RealTime();
        }
    }
    focus_.Update(*scene_);
    // What the ads' loading thread finished reaches the game here, on the main thread.
    if (ads_ != nullptr)
        ads_->Deliver(platform_.clock.RealTime());
    scene_->Frame(seconds);
    focus_.Follow(*scene_);
    if (platform_.quitRequested)
        RequestQuit();
    ApplyFullscreen();
    // One commit for everything this frame changed: a purchase's coins and its ingredient reach
    // the disk together.
    CommitChanges();
    if (draw && canvas != nullptr) {
        renderer_.focusRing = focus_.Ring(*scene_);
        renderer_.Render(*scene_, *canvas);
    }
}

void GameSession::PointAt(InputEvent::Kind kind, Vector2 canvasPoint) {
    pointed_.emplace_back(kind, canvasPoint);
}

bool GameSession::Screenshot(const std::string& path, std::string& error) {
    Canvas* canvas = backend_.GetCanvas();
    if (canvas == nullptr) {
        error = "this run has no canvas to take a screenshot from";
        return false;
    }
    renderer_.focusRing = focus_.Ring(*scene_);
    renderer_.Render(*scene_, *canvas);
    return canvas->SavePng(path, error);
}

}  // namespace cauldron
