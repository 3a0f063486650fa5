#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/GameCurrency.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "support/Harness.h"

namespace cauldron::testing {

// Where the trade loop's nodes are, the way a script taps them.
inline const std::string kShopButton = "Canvas/Menu/Shop";
inline const std::string kSellButton = "Canvas/Menu/Sell";
inline const std::string kShopWindow = "Canvas/IngredientShop/Window";
inline const std::string kShopRows = "Canvas/IngredientShop/Window/Panel/List/Content/";
inline const std::string kShopClose = "Canvas/IngredientShop/Window/Panel/Close";
inline const std::string kDetail = "Canvas/IngredientShop/Window/Panel/Detail";
inline const std::string kBuy = "Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy";
inline const std::string kIngredients = "Canvas/Ingredients/List/Content/";
inline const std::string kSellWindow = "Canvas/SellShop/Window";
inline const std::string kSellRows = "Canvas/SellShop/Window/Panel/List/Content/";
inline const std::string kSellClose = "Canvas/SellShop/Window/Panel/Close";
inline const std::string kPartsWindow = "Canvas/BoilPartsMenu/Window";
inline const std::string kPartsPanel = "Canvas/BoilPartsMenu/Window/Panel/";
inline const std::string kPartsConfirm = "Canvas/BoilPartsMenu/Window/Confirm";
inline const std::string kLevelUp = "Canvas/LevelUp/Window";

inline std::string TextAt(const Harness& h, const std::string& path) {
    return h.Get<Label>(path).text;
}

inline GameCurrency& Wallet(Harness& h) {
    return h.Find<GameCurrency>();
}

inline PreferenceStore& Prefs(Harness& h) {
    return *h.GetPlatform().prefs;
}

// Buys each named ingredient once, in order, through the shop's rows and buy button; the shop
// is opened first when it is closed and left as it was found.
inline void BuyInShop(Harness& h, const std::vector<std::string>& names) {
    const bool wasOpen = h.Shown(kShopWindow);
    if (!wasOpen)
        h.Tap(kShopButton);
    for (const std::string& name : names) {
        h.Tap(kShopRows + name + "/Button");
        ASSERT_TRUE(h.Shown(kBuy)) << "no detail view for " << name;
        h.Tap(kBuy);
    }
    if (!wasOpen)
        h.Tap(kShopClose);
}

// Sends one unit of an owned ingredient to the cauldron through its entry's menu.
inline void SendToCauldron(Harness& h, const std::string& name) {
    h.Tap(kIngredients + name + "/Button");
    h.Tap(kIngredients + name + "/Menu/ToCauldron");
    h.AwaitThrow();
}

// A finished brew of a recipe handed to the potion panel, as taking the result does.
inline FinalResultFormula& TakePotion(Harness& h, const std::string& recipe, int quality,
                                      int value) {
    FinalResultFormula* r = h.Session().Content().FindRecipe(recipe);
    EXPECT_NE(r, nullptr) << recipe;
    r->QualityLvl = quality;
    r->PotionPrice = value;
    h.Find<ProgressOfMakingPotine>().OnPotionAddToInventory.Raise(*r);
    h.Frames(1);
    return *r;
}

}  // namespace cauldron::testing
