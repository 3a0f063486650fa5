#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/AdService.h"

namespace cauldron {

// The game's own ad service: no network. Its ads are cards for the workshop's own features,
// drawn by the game (HouseAdScreen). A load is prepared on a background thread after a short
// random pause, as a real network's would be; whatever that thread finishes waits in an inbox
// until the main thread calls Deliver, so every notification reaches the game on the main
// thread. Its clock is the one Deliver is given: the game's real time in play, any clock a
// test likes in tests.
class HouseAdService : public AdService {
  public:
    struct Settings {
        // A load takes a random pause between these, in seconds of the service's clock.
        double minLoadDelay = 0.5;
        double maxLoadDelay = 2.0;
        // Every load fails (for tests and `--ads fail`).
        bool failLoads = false;
        std::uint32_t seed = 1;
        // Prepares loads on a thread of its own. Without threads (a browser build without
        // shared memory) the loads due are prepared inside Deliver instead, on the main thread,
        // and reach the game on the same frames as they would from the thread.
        bool threaded = kThreadsAvailable;
    };

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kThreadsAvailable = false;
#else
    static constexpr bool kThreadsAvailable = true;
#endif

    // What is on screen now: its kind and which card (any number; the screen takes it modulo
    // its cards).
    struct Showing {
        Kind kind;
        std::uint32_t card;
    };

    explicit HouseAdService(Settings settings);
    ~HouseAdService() override;
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    void Initialize() override;
    int Subscribe(Listener listener) override;
    void Unsubscribe(int subscription) override;
    void Load(Kind kind, const std::string& unitId) override;
    bool IsLoaded(Kind kind) const override;
    void Show(Kind kind) override;
    void Destroy(Kind kind) override;

    // Main thread, once a frame: moves the service's clock to `now` seconds and hands the game
    // what the loading thread finished and what the screen reported since the last call.
    void Deliver(double now);

    // The screen's side. The ad on screen, if any.
    std::optional<Showing> OnScreen() const {
        return showing_;
    }
    // The player watched the rewarded ad to its end.
    void Completed();
    // The player closed the ad on screen (after its end or before).
    void Closed();

    void SetFailLoads(bool fail) {
        failLoads_.store(fail);
    }
    // Loads asked for and not yet delivered, of either kind.
    int LoadsUnderWay() const;

  private:
    enum class Note { Loaded, Failed, Earned, Closed };
    struct Job {
        Kind kind;
        std::uint64_t generation;
        double due;
        bool unitMissing;
    };
    struct Finished {
        Note note;
        Kind kind;
        std::uint64_t generation;
        std::uint32_t card;
        std::string reason;
    };
    struct Slot {
        std::uint64_t generation = 0;
        bool loading = false;
        bool loaded = false;
        std::uint32_t card = 0;
    };

    void Run();
    // Moves the jobs that are due into the inbox; `mutex_` held.
    void FinishDue();
    Slot& SlotOf(Kind kind) {
        return slots_[kind == Kind::Rewarded ? 0 : 1];
    }
    const Slot& SlotOf(Kind kind) const {
        return slots_[kind == Kind::Rewarded ? 0 : 1];
    }
    void Post(Finished finished);
    void Notify(const Finished& finished);

    Settings settings_;
    std::atomic<bool> failLoads_;
    // Main thread only.
    bool initialized_ = false;
    std::array<Slot, 2> slots_;
    std::map<int, Listener> listeners_;
    int nextSubscription_ = 1;
    std::optional<Showing> showing_;
    std::optional<Kind> waitingToShow_;
    bool completed_ = false;
    std::mt19937 random_;
    std::thread worker_;

    // Shared with the loading thread, under `mutex_`.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    std::vector<Finished> inbox_;
    double now_ = 0.0;
    bool stopping_ = false;
    // Which card each load shows; used only by whoever prepares the loads.
    std::mt19937 cards_;
};

}  // namespace cauldron
