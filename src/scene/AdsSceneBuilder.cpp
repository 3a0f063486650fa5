/*
 * Puts both ad components on one node and hands each the platform's ad service, then wires the
 * house-ad view. The rewarded component is also shared through the context and with the brew
 * controller. The view is wired whichever service runs.
 */
#include "scene/AdsSceneBuilder.h"

#include "ads/HouseAdScreen.h"
#include "ads/HouseAdService.h"
#include "ads/MyInterstitialAd.h"
#include "ads/RewardAd.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"

namespace cauldron {

void AdsSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    AdService* service = ctx.scene->GetPlatform().ads;
    auto& reward = nodes.Attach<RewardAd>("Systems/Ads");
    reward.rewardedAd = service;
    auto& interstitial = nodes.Attach<MyInterstitialAd>("Systems/Ads");
    interstitial.interstitial = service;
    if (ctx.brew != nullptr)
        ctx.brew->rewardedAd = &reward;
    ctx.rewardAd = &reward;

    Node& holder = nodes.At("Canvas/HouseAd");
    // The cast below gives null for another service or for none, so the view then has its nodes
    // but no service.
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
    // The listener keeps a reference to the component, so the view must outlive this button's
    // clicks.
    SceneLookup::Get<Button>(panel, "Close").AddListener([&screen] { screen.Close(); });
    // Cards are taken in child order, as many as the scene data holds.
    Node& cards = SceneLookup::Below(panel, "Cards");
    for (std::size_t i = 0; i < cards.ChildCount(); ++i)
        screen.cards.push_back(cards.Child(i));
}

}  // namespace cauldron
