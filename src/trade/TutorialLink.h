#pragma once

#include <functional>

#include "platform/Component.h"

namespace cauldron {

// The tutorial as the panels, shops, books and the roster see it: whether it runs, whether it
// lets the sell shop, the quest panel or the recipe book open, and the hooks it wants called
// when they open and close. The tutorial fills these in when it joins the scene; until then no
// tutorial runs, so nothing is refused on its account and no hook is called.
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
    // Whether the tutorial's menu permission is the recipe book's.
    std::function<bool()> recipesPermitted;
    std::function<void()> recipeMenu;
    std::function<void()> closeDiscoveryMenu;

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
    bool RecipesPermitted() const { return recipesPermitted && recipesPermitted(); }
    void RecipeMenu() const {
        if (recipeMenu)
            recipeMenu();
    }
    void CloseDiscoveryMenu() const {
        if (closeDiscoveryMenu)
            closeDiscoveryMenu();
    }
};

}  // namespace cauldron
