/*
 * Runs ad loads as timed jobs and reports their outcome to listeners. Load queues a job with a due
 * time; once the clock passed to Deliver reaches it, FinishDue turns it into an inbox entry, on
 * the worker thread or inside Deliver. Deliver then updates the slot and notifies. Completed and
 * Closed use the same inbox, so the game hears of them at the next Deliver. The mutex guards jobs,
 * inbox, clock and stop flag; slots, listeners and the shown ad belong to the main thread.
 */
#include "ads/HouseAdService.h"

#include <algorithm>
#include <utility>

namespace cauldron {

HouseAdService::HouseAdService(Settings settings)
    : settings_(settings),
      failLoads_(settings.failLoads),
      random_(settings.seed),
      cards_(settings.seed * 2654435761u + 1u) {
    if (settings_.maxLoadDelay < settings_.minLoadDelay)
        std::swap(settings_.minLoadDelay, settings_.maxLoadDelay);
    // Started in the body, once the members are constructed: worker_ is declared before mutex_ and
    // wake_, which Run uses at once.
    if (settings_.threaded)
        worker_ = std::thread([this] { Run(); });
}

HouseAdService::~HouseAdService() {
    {
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep. Jobs still queued are dropped.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void HouseAdService::Initialize() {
    initialized_ = true;
}

int HouseAdService::Subscribe(Listener listener) {
    const int id = nextSubscription_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void HouseAdService::Unsubscribe(int subscription) {
    listeners_.erase(subscription);
}

void HouseAdService::Load(Kind kind, const std::string& unitId) {
    Slot& slot = SlotOf(kind);
    // A new number makes the results of earlier loads stale: after two first Loads in a row,
    // Deliver discards generation 1 and accepts 2.
    slot.generation += 1;
    slot.loading = true;
    slot.loaded = false;
    std::uniform_real_distribution<double> pause(settings_.minLoadDelay, settings_.maxLoadDelay);
    const double delay = pause(random_);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{kind, slot.generation, now_ + delay, unitId.empty()});
    }
    wake_.notify_all();
}

bool HouseAdService::IsLoaded(Kind kind) const {
    return SlotOf(kind).loaded;
}

void HouseAdService::Show(Kind kind) {
    Slot& slot = SlotOf(kind);
    if (!slot.loaded)
        return;
    // One ad at a time: the other waits for the one on screen to close.
    if (showing_) {
        // The slot stays loaded here, so the Show that Closed makes later gets past the check
        // above. One kind is remembered; a later request replaces it.
        waitingToShow_ = kind;
        return;
    }
    slot.loaded = false;
    showing_ = Showing{kind, slot.card};
    completed_ = false;
}

void HouseAdService::Destroy(Kind kind) {
    Slot& slot = SlotOf(kind);
    slot.generation += 1;
    slot.loading = false;
    slot.loaded = false;
    if (waitingToShow_ == kind)
        waitingToShow_.reset();
}

void HouseAdService::Completed() {
    if (!showing_ || showing_->kind != Kind::Rewarded || completed_)
        return;
    completed_ = true;
    Post(Finished{Note::Earned, Kind::Rewarded, 0, 0, {}});
}

void HouseAdService::Closed() {
    if (!showing_)
        return;
    const Kind kind = showing_->kind;
    // Cleared before Show(next), which would otherwise find an ad on screen and queue again.
    showing_.reset();
    Post(Finished{Note::Closed, kind, 0, 0, {}});
    if (waitingToShow_) {
        const Kind next = *waitingToShow_;
        waitingToShow_.reset();
        Show(next);
    }
}

int HouseAdService::LoadsUnderWay() const {
    return static_cast<int>(slots_[0].loading) + static_cast<int>(slots_[1].loading);
}

void HouseAdService::Post(Finished finished) {
    std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(finished));
}

void HouseAdService::Deliver(double now) {
    std::vector<Finished> arrived;
    {
        std::lock_guard lock(mutex_);
        now_ = now;
        if (!settings_.threaded)
            FinishDue();
        arrived.swap(inbox_);
    }
    wake_.notify_all();
    // The lock is released by now: a listener may call Load, which takes the same non-recursive
    // mutex.
    for (const Finished& f : arrived) {
        if (f.note == Note::Loaded || f.note == Note::Failed) {
            Slot& slot = SlotOf(f.kind);
            // A load that was replaced or destroyed since has nothing to report.
            if (f.generation != slot.generation || !slot.loading)
                continue;
            slot.loading = false;
            slot.loaded = f.note == Note::Loaded;
            slot.card = f.card;
        }
        Notify(f);
    }
}

void HouseAdService::Notify(const Finished& f) {
    // A listener may unsubscribe (or subscribe) while it is told: walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& entry : listeners_)
        ids.push_back(entry.first);
    for (int id : ids) {
        auto it = listeners_.find(id);
        if (it == listeners_.end())
            continue;
        // A copy, because a listener that unsubscribes itself erases the map entry while its own
        // function is still running.
        const Listener listener = it->second;
        switch (f.note) {
            case Note::Loaded:
                if (listener.loaded)
                    listener.loaded(f.kind);
                break;
            case Note::Failed:
                if (listener.failedToLoad)
                    listener.failedToLoad(f.kind, f.reason);
                break;
            case Note::Earned:
                if (listener.earnedReward)
                    listener.earnedReward();
                break;
            case Note::Closed:
                if (listener.closed)
                    listener.closed(f.kind);
                break;
        }
    }
}

void HouseAdService::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // No timeout is needed: due times are on the service's clock, which moves only in Deliver,
        // and both Load and Deliver wake the worker.
        wake_.wait(lock, [this] {
            return stopping_ || std::any_of(jobs_.begin(), jobs_.end(),
                                            [this](const Job& j) { return j.due <= now_; });
        });
        if (stopping_)
            return;
        FinishDue();
    }
}

void HouseAdService::FinishDue() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->due > now_) {
            ++it;
            continue;
        }
        Finished f{Note::Loaded, it->kind, it->generation, 0, {}};
        // Decided when the job falls due, so SetFailLoads also affects loads already under way.
        if (it->unitMissing) {
            f.note = Note::Failed;
            f.reason = "no ad unit id";
        } else if (failLoads_.load()) {
            f.note = Note::Failed;
            f.reason = "house ads are set to fail";
        } else {
            f.card = static_cast<std::uint32_t>(cards_());
        }
        inbox_.push_back(std::move(f));
        it = jobs_.erase(it);
    }
}

}  // namespace cauldron
