#include "scene/AdsSceneBuilder.h"

#include "ads/HouseAdScreen.h"
#include "ads/HouseAdService.h"
#include "ads/MyInterstitialAd.h"
#include "ads/RewardAd.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "core/MenuManager.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// Real seconds after a finger lifts before the workshop counts as at rest: a tap is often the
// first of several.
constexpr double kSettleSeconds = 1.5;

}  // namespace

void AdsSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    AdService* service = ctx.scene->GetPlatform().ads;
    auto& reward = nodes.Attach<RewardAd>("Systems/Ads");
    reward.rewardedAd = service;
    auto& interstitial = nodes.Attach<MyInterstitialAd>("Systems/Ads");
    interstitial.interstitial = service;
    // A natural break: no menu, no finger on the screen or just lifted from it, no boil, the
    // thermometer folded and no other ad up.
    Platform& platform = ctx.scene->GetPlatform();
    MenuManager* menus = ctx.menus;
    ProgressOfMakingPotine* brew = ctx.brew;
    const Node* thermometer = ctx.scene->Root().Find("Canvas/Thermometer/Panel");
    auto* house = dynamic_cast<HouseAdService*>(service);
    interstitial.workshopAtRest = [&platform, menus, brew, thermometer, house] {
        if (menus != nullptr && !menus->OpenMenu().empty())
            return false;
        if (platform.pointer.held ||
            platform.clock.RealTime() - platform.pointer.lastChange < kSettleSeconds) {
            return false;
        }
        if (brew != nullptr && brew->IsBoiling())
            return false;
        if (thermometer != nullptr && thermometer->ActiveInHierarchy())
            return false;
        return house == nullptr || !house->OnScreen();
    };
    interstitial.firstLaunch = [] { return Tutorial::AmountOfOpensGame == 1; };
    if (ctx.brew != nullptr)
        ctx.brew->rewardedAd = &reward;
    ctx.rewardAd = &reward;

    Node& holder = nodes.At("Canvas/HouseAd");
    auto& screen = holder.AddComponent<HouseAdScreen>();
    // Another service draws its own ads; this view is only the house ads'.
    screen.service = dynamic_cast<HouseAdService*>(service);
    Node& window = SceneLookup::Below(holder, "Window");
    screen.window = &window;
    Node& panel = SceneLookup::Below(window, "Panel");
    screen.heading = &SceneLookup::Get<Label>(panel, "Heading");
    screen.countdown = &SceneLookup::Get<Label>(panel, "Countdown");
    Node& close = SceneLookup::Below(panel, "Close");
    screen.closeButton = &close;
    screen.closeLabel = &SceneLookup::Get<Label>(close, "Label");
    SceneLookup::Get<Button>(panel, "Close").AddListener([&screen] { screen.Close(); });
    Node& cards = SceneLookup::Below(panel, "Cards");
    for (std::size_t i = 0; i < cards.ChildCount(); ++i)
        screen.cards.push_back(cards.Child(i));
}

}  // namespace cauldron
