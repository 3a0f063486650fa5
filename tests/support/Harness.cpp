/*
 * Runs the game without a window by pairing a headless backend with a session that borrows both
 * the backend and the harness's clock. Boot builds that pair, and teardown goes in reverse,
 * session before backend. Taps, waits and finger input all end in Frames, the one place where game
 * time advances, so nothing moves between calls.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>

#include "app/ScriptRunner.h"
#include "brewing/AlchemistAnim.h"
#include "platform/Button.h"
#include "platform/SpriteRenderer.h"

namespace cauldron::testing {

std::filesystem::path FreshTempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter keeps folders within one run
    // apart. Ids get reused, so a leftover folder of the same name is emptied first.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("cauldron-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
    if (options_.dataFolder.empty()) {
        dataFolder_ = FreshTempFolder("harness");
        ownsFolder_ = true;
    } else {
        dataFolder_ = options_.dataFolder;
    }
    dates_ = std::make_unique<FixedDateTimeSource>(options_.now);
    Boot();
}

Harness::~Harness() {
    // Both go before the folder does, so nothing still running can use files being deleted.
    session_.reset();
    backend_.reset();
    if (ownsFolder_) {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

// Needs dataFolder_ and dates_ set. Restart keeps both, so the clock holds its time while the seed
// starts over.
void Harness::Boot() {
    backend_ = std::make_unique<HeadlessBackend>();
    SessionOptions so;
    so.dataFolder = dataFolder_;
    so.contentFolder = options_.contentFolder.empty()
                           ? std::filesystem::path(CAULDRON_SOURCE_DIR) / "data"
                           : options_.contentFolder;
    so.assetsFolder = std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets";
    so.seed = options_.seed;
    so.dates = dates_.get();
    so.devKeys = options_.devKeys;
    so.ads = options_.ads;
    so.skipTutorial = !options_.tutorial;
    so.reducedMotion = options_.reducedMotion;
    session_ = std::make_unique<GameSession>(*backend_, so);
}

void Harness::AwaitThrow() {
    for (int i = 0; i < 300 && AlchemistAnim::isAnimatingThrow; ++i)
        Frames(1);
}

void Harness::Restart() {
    session_.reset();
    backend_.reset();
    Boot();
}

bool Harness::Shown(const std::string& path) const {
    Node* node = Find(path);
    return node != nullptr && node->ActiveInHierarchy();
}

void Harness::Tap(const std::string& path) {
    Node* node = Find(path);
    // A fatal assertion leaves only this function; the calling test carries on.
    ASSERT_NE(node, nullptr) << "no node at " << path;
    ASSERT_TRUE(node->ActiveInHierarchy()) << path << " is hidden";
    if (auto* button = node->GetComponent<Button>()) {
        button->Click();
    } else if (auto* sprite = node->GetComponent<SpriteRenderer>(); sprite && sprite->Tappable()) {
        sprite->onTap.Raise();
    } else {
        FAIL() << path << " has nothing to tap";
    }
    Frames(1);
}

Vector2 Harness::Centre(const std::string& path) const {
    Node* node = Find(path);
    // ASSERT needs a void function, so a missing node is recorded here and the zero point
    // returned, which FingerTap then still presses.
    EXPECT_NE(node, nullptr) << "no node at " << path;
    return node != nullptr ? node->CanvasRect().Center() : Vector2{};
}

void Harness::FingerTap(const std::string& path) {
    FingerTapAt(Centre(path));
}

void Harness::FingerTapAt(Vector2 canvasPoint) {
    session_->PointAt(InputEvent::Kind::PointerDown, canvasPoint);
    session_->PointAt(InputEvent::Kind::PointerUp, canvasPoint);
    Frames(1);
}

void Harness::Wait(double seconds) {
    // Rounds to the nearest frame: 0.1 s gives 6, while 0.005 s gives 0.3 + 0.5, cut to none.
    Frames(static_cast<int>(seconds / ScriptRunner::kFrameSeconds + 0.5));
}

void Harness::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        session_->Frame(ScriptRunner::kFrameSeconds, false);
        backend_->EndFrame(ScriptRunner::kFrameSeconds);
    }
}

std::vector<std::string> Harness::Sounds() const {
    std::vector<std::string> out;
    for (const auto& p : backend_->Recorder().History()) {
        std::string name = std::filesystem::path(p.clip).stem().string();
        out.push_back(name);
    }
    return out;
}

}  // namespace cauldron::testing
