#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/FixedDateTimeSource.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace cauldron::testing {

// The real workshop scene on the headless backend, the way a player meets it: a fresh data
// folder, a fixed random seed and a clock that stands still until the test moves it. A test
// taps named nodes, lets time pass, and reads the sounds played, the debug log and what is
// shown.
class Harness {
  public:
    struct Options {
        std::uint32_t seed = 1;
        // 2026-12-23 12:00:00 UTC unless set.
        DateTime now = *DateTime::FromCivil(2026, 12, 23, 12, 0, 0);
        // Keeps an existing data folder (a restart) instead of making a fresh one.
        std::filesystem::path dataFolder;
        // As if started with --dev-keys.
        bool devKeys = false;
        // No ads unless a test asks for them.
        AdsMode ads = AdsMode::Off;
        // A first launch runs the guided tour; most tests start past it, as --skip-tutorial.
        bool tutorial = false;
        // As if started with --reduced-motion (the system asks for less motion).
        bool reducedMotion = false;
        // Authored content from this folder instead of the game's data/.
        std::filesystem::path contentFolder;
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();

    // Ends this run and starts another on the same data folder, as a player restarting would.
    void Restart();

    // A tap released on the node at `path` (a button's click or a tappable sprite), then one
    // frame. Fails the test when the node is missing, hidden or has nothing to tap.
    void Tap(const std::string& path);
    // A finger's tap through the window's input routing: down and up at the centre of the node
    // at `path` in the next frame, then that frame. Unlike Tap it lands on whatever is on top
    // there, and the game may refuse it as a player's finger would be (TapTargets).
    void FingerTap(const std::string& path);
    void FingerTapAt(Vector2 canvasPoint);
    // The centre of a node on the canvas.
    Vector2 Centre(const std::string& path) const;
    // Lets `seconds` of game time pass in frames of 1/60 s.
    void Wait(double seconds);
    void Frames(int count);
    // Lets frames pass until the alchemist's throw has ended (the ingredient panel waits for
    // it), as a player waits before sending the next ingredient. At most five seconds.
    void AwaitThrow();

    Node* Find(const std::string& path) const { return session_->GetScene().Find(path); }
    // Whether the node exists and is shown (it and every node above it).
    bool Shown(const std::string& path) const;
    template <typename T>
    T& Get(const std::string& path) const {
        Node* node = Find(path);
        if (node == nullptr)
            throw std::runtime_error("no node at " + path);
        T* c = node->GetComponent<T>();
        if (c == nullptr)
            throw std::runtime_error("no such component at " + path);
        return *c;
    }
    // The one component of a kind in the scene.
    template <typename T>
    T& Find() const {
        T* c = session_->GetScene().FindObjectOfType<T>(true);
        if (c == nullptr)
            throw std::runtime_error("no such component in the scene");
        return *c;
    }

    // The clips asked for since the start or the last ClearSounds, by file name without ".wav".
    std::vector<std::string> Sounds() const;
    void ClearSounds() { backend_->Recorder().ClearHistory(); }
    // The recorded sound output: what was asked to play, at what volume, and what sounds now.
    const RecordingAudio& Audio() const { return backend_->Recorder(); }
    // Hands the next frame an event as the backend would (the app going to the background).
    void Inject(InputEvent event) { backend_->Inject(std::move(event)); }
    const std::vector<std::string>& Log() const { return session_->GetPlatform().log.Lines(); }
    void ClearLog() { session_->GetPlatform().log.Clear(); }

    FixedDateTimeSource& Clock() { return *dates_; }
    Scene& GetScene() { return session_->GetScene(); }
    Platform& GetPlatform() { return session_->GetPlatform(); }
    GameSession& Session() { return *session_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

  private:
    void Boot();

    Options options_;
    std::filesystem::path dataFolder_;
    bool ownsFolder_ = false;
    std::unique_ptr<FixedDateTimeSource> dates_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<GameSession> session_;
};

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path FreshTempFolder(const std::string& tag);

}  // namespace cauldron::testing
