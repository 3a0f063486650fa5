#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/AdService.h"
#include "platform/GameClock.h"

namespace cauldron::testing {

// An ad service the test drives by hand: it records what the game asked of it, with the real
// time of each request, and tells the listeners what the test says.
class FakeAdService : public AdService {
  public:
    struct Call {
        std::string what;  // "load" or "show"
        Kind kind;
        double realTime;
    };

    explicit FakeAdService(const GameClock& clock) : clock_(clock) {}

    void Initialize() override { ++initialized; }
    int Subscribe(Listener listener) override {
        listeners_[next_] = std::move(listener);
        return next_++;
    }
    void Unsubscribe(int id) override { listeners_.erase(id); }
    void Load(Kind kind, const std::string&) override {
        loaded[kind] = false;
        calls.push_back({"load", kind, clock_.RealTime()});
    }
    bool IsLoaded(Kind kind) const override {
        auto it = loaded.find(kind);
        return it != loaded.end() && it->second;
    }
    void Show(Kind kind) override {
        loaded[kind] = false;
        calls.push_back({"show", kind, clock_.RealTime()});
    }
    void Destroy(Kind kind) override { loaded[kind] = false; }

    // Tells every listener, as a service would.
    void FailLoad(Kind kind) {
        for (auto& [id, l] : Copy())
            if (l.failedToLoad)
                l.failedToLoad(kind, "test");
    }
    void EarnReward() {
        for (auto& [id, l] : Copy())
            if (l.earnedReward)
                l.earnedReward();
    }
    void Close(Kind kind) {
        for (auto& [id, l] : Copy())
            if (l.closed)
                l.closed(kind);
    }

    // The listeners as they stand, to tell them what the test says.
    std::vector<Listener> Listeners() const {
        std::vector<Listener> out;
        for (const auto& [id, l] : listeners_)
            out.push_back(l);
        return out;
    }

    std::vector<Call> Calls(const std::string& what, Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what && c.kind == kind)
                out.push_back(c);
        return out;
    }

    std::map<Kind, bool> loaded;
    std::vector<Call> calls;
    int initialized = 0;

  private:
    std::map<int, Listener> Copy() const { return listeners_; }
    const GameClock& clock_;
    std::map<int, Listener> listeners_;
    int next_ = 1;
};

}  // namespace cauldron::testing
