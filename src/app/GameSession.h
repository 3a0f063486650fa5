#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SessionOptions.h"
#include "content/GameContent.h"
#include "platform/Backend.h"
#include "platform/FileCommit.h"
#include "platform/FocusNavigator.h"
#include "platform/FolderLock.h"
#include "platform/InputRouter.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneRenderer.h"
#include "platform/SystemDateTimeSource.h"
#include "scene/WorkshopScene.h"

namespace cauldron {

class HouseAdService;
class SaveLoadManager;
class Scene;

// Where the time of a session's start went, in seconds.
struct SessionStartTimes {
    double files = 0.0;    // the data folder, an unfinished commit, the settings
    double content = 0.0;  // data/*.json read and checked
    double layout = 0.0;   // the scene's data files read and checked (beside the content: the
                           // wait for them once it is read)
    double build = 0.0;    // the node tree and its components made
    double start = 0.0;    // the components' start-up passes and the first commit
};

// One run of the game on a backend: the services, the loaded content and the workshop scene,
// stepped frame by frame.
class GameSession {
  public:
    // Loads the content and builds and starts the scene. Throws ContentError for bad content
    // and std::runtime_error when the data folder cannot be used. When another copy of the game
    // holds the data folder, the session touches none of its files: it shows only that the
    // workshop is open elsewhere and offers to quit (LockedOut).
    GameSession(Backend& backend, const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One frame of `seconds`: input, update, a drawing when `draw` and there is a canvas, and
    // last the commit of what the frame changed in the settings and the save.
    void Frame(double seconds, bool draw);
    // Hands the next frame a pointer event at a point of the reference canvas, as if the backend
    // had reported it there: a script drags a slider this way, through the same input routing
    // as a finger.
    void PointAt(InputEvent::Kind kind, Vector2 canvasPoint);
    // Draws the current state and writes it as a PNG.
    bool Screenshot(const std::string& path, std::string& error);
    bool QuitRequested() const { return quit_; }
    // Another copy of the game has this data folder: this run reads and writes none of it.
    bool LockedOut() const { return lockedOut_; }
    // Ends the run after this frame. The game is saved once more on the way out, so that what
    // changed since the last save (a recipe revealed by a failed brew) is not lost; leaving the
    // session any other way counts as quitting too.
    void RequestQuit();
    // Writes what is staged for the settings and the save as one commit, when anything is.
    void CommitChanges();

    // What the screen's owner reports of fullscreen where the setting follows it (a browser
    // page: a request granted or refused, the player leaving through the browser's controls);
    // the setting and the settings window then read the same.
    void FullscreenShown(bool on);

    Scene& GetScene() { return *scene_; }
    Platform& GetPlatform() { return platform_; }
    const GameContent& Content() const { return content_; }
    const WorkshopScene::Refs& Refs() const { return refs_; }
    Backend& GetBackend() { return backend_; }
    const FocusNavigator& Focus() const { return focus_; }
    // The house ad service of this run; null when ads are off.
    HouseAdService* Ads() { return ads_.get(); }
    const SessionStartTimes& StartTimes() const { return startTimes_; }

  private:
    // Writes what is staged, then tells whoever asked to hear of commits.
    void Commit();
    // Whether a newer release wrote the files, which this run then leaves alone (kept past
    // the scene, for the commit at the end).
    bool FilesHeld();
    // The run of a copy of the game that found the folder held by another: the workshop's
    // look, no game, and the notice.
    void StartLockedOut();
    // Follows the player's fullscreen setting where the backend has a window for it.
    void ApplyFullscreen();

    Backend& backend_;
    SessionOptions options_;
    Platform platform_;
    std::ofstream logFile_;
    // Held from before the first file is touched until after the last commit (members go in
    // the reverse order of these lines).
    std::unique_ptr<FolderLock> lock_;
    std::unique_ptr<FileCommit> commit_;
    std::unique_ptr<PreferenceStore> prefs_;
    SystemDateTimeSource dates_;
    GameContent content_;
    // Outlives the scene, whose ad components hold it.
    std::unique_ptr<HouseAdService> ads_;
    std::unique_ptr<Scene> scene_;
    WorkshopScene::Refs refs_;
    SceneRenderer renderer_;
    InputRouter router_;
    // The keyboard's and the gamepad's way round the screen.
    FocusNavigator focus_;
    std::vector<InputEvent> events_;
    std::vector<std::pair<InputEvent::Kind, Vector2>> pointed_;
    SaveLoadManager* saveLoadManager_ = nullptr;
    bool filesHeld_ = false;
    bool quit_ = false;
    bool lockedOut_ = false;
    bool fullscreen_ = false;
    SessionStartTimes startTimes_;
};

}  // namespace cauldron
