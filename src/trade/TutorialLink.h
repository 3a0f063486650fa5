#pragma once

#include <functional>

#include "platform/Component.h"

namespace cauldron {

// The tutorial as the panels, shops and the roster see it: whether it runs, whether it lets the
// sell shop or the quest panel open, and the hooks it wants called when that shop opens and closes.
// The tutorial fills these in when it joins the scene; until then no tutorial runs, so nothing is
// refused on its account and no hook is called.
class TutorialLink : public ComponentOf<TutorialLink> {
  public:
    // The tutorial's class-wide running flag, once there is a tutorial.
    const bool* inTutorial = nullptr;
    // Whether the tutorial's menu permission is the sell shop's.
    std::function<bool()> sellShopPermitted;
    std::function<void()> openSellShop;
    std::function<void()> closeSellShop;
    // Whether the tutorial's menu permission is the quest panel's, and its hook for opening it.
    std::function<bool()> questsPermitted;
    std::function<void()> openQuests;

    bool InTutorial() const { return inTutorial != nullptr && *inTutorial; }
    bool SellShopPermitted() const { return sellShopPermitted && sellShopPermitted(); }
    bool QuestsPermitted() const { return questsPermitted && questsPermitted(); }
    void OpenQuests() const {
        if (openQuests)
            openQuests();
    }
    void OpenSellShop() const {
        if (openSellShop)
            openSellShop();
    }
    void CloseSellShop() const {
        if (closeSellShop)
            closeSellShop();
    }
};

}  // namespace cauldron
