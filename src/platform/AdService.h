#pragma once

#include <functional>
#include <string>

namespace cauldron {

// A mobile advertising service as the game uses it: rewarded and interstitial ads that load,
// show and are destroyed, and tell the game when loading failed, a reward was earned or an ad
// closed. Notifications may come from another thread on a real device; the implementation must
// hand them to the main thread (this engine calls them from the frame loop).
class AdService {
  public:
    enum class Kind { Rewarded, Interstitial };

    struct Listener {
        std::function<void(Kind)> loaded;
        std::function<void(Kind, const std::string& reason)> failedToLoad;
        std::function<void()> earnedReward;
        std::function<void(Kind)> closed;
    };

    virtual ~AdService() = default;
    virtual void Initialize(Listener listener) = 0;
    virtual void Load(Kind kind, const std::string& unitId) = 0;
    virtual bool IsLoaded(Kind kind) const = 0;
    virtual void Show(Kind kind) = 0;
    virtual void Destroy(Kind kind) = 0;
};

}  // namespace cauldron
