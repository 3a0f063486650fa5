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

    // Every subscribed listener hears every notification; each side picks the kind it cares
    // for. Unset callbacks are skipped.
    struct Listener {
        std::function<void(Kind)> loaded;
        std::function<void(Kind, const std::string& reason)> failedToLoad;
        std::function<void()> earnedReward;
        std::function<void(Kind)> closed;
    };

    virtual ~AdService() = default;
    // Starts the service; later calls do nothing.
    virtual void Initialize() = 0;
    // Returns a number that Unsubscribe takes back.
    virtual int Subscribe(Listener listener) = 0;
    virtual void Unsubscribe(int subscription) = 0;
    // Starts loading an ad of this kind, replacing one not yet shown. Success is seen through
    // IsLoaded (and the loaded notification); failure through failedToLoad.
    virtual void Load(Kind kind, const std::string& unitId) = 0;
    virtual bool IsLoaded(Kind kind) const = 0;
    // Shows the loaded ad full screen; does nothing when none is loaded.
    virtual void Show(Kind kind) = 0;
    // Drops the ad of this kind and any load under way for it.
    virtual void Destroy(Kind kind) = 0;
};

}  // namespace cauldron
