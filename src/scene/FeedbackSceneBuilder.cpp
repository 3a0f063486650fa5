/*
 * Adds the feedback components to nodes the scene already holds and points them at what earlier
 * builders left in the context. One FlashNotice is made first, and the shop, both inventory
 * panels, the cauldron upgrade, the discovery system and the quest givers share it through their
 * `notice` pointers. A step guarded by a null check is skipped without a word, so the context has
 * to be filled before this runs. The button listeners and the purse's callbacks stay in use after
 * the build and refer straight to the components.
 */
#include "scene/FeedbackSceneBuilder.h"

#include "brewing/AdBubbleBehaviour.h"
#include "brewing/BoilFeedback.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/CauldronUpgrade.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/FlashNotice.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "progression/DiscoverySystem.h"
#include "progression/RewardWaitingMark.h"
#include "quests/TaskManager.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "trade/GuildPurse.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"
#include "trade/UI_Shop.h"

namespace cauldron {

void FeedbackSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());

    Node& flashHolder = nodes.At("Canvas/Flash");
    auto& flash = flashHolder.AddComponent<FlashNotice>();
    Node& banner = SceneLookup::Below(flashHolder, "Banner");
    flash.banner = &banner;
    flash.message = &SceneLookup::Get<Label>(banner, "Message");
    flash.audioManager = ctx.audioManager;
    // The shop is optional here: without one in the context nothing is wired, and a shop created
    // after this call would not get the notice.
    if (ctx.shop != nullptr)
        ctx.shop->notice = &flash;
    ctx.flash = &flash;
    if (ctx.uiInventory != nullptr)
        ctx.uiInventory->notice = &flash;
    if (ctx.uiPotionInventory != nullptr)
        ctx.uiPotionInventory->notice = &flash;
    if (ctx.cauldronUpgrade != nullptr) {
        CauldronUpgrade& upgrade = *ctx.cauldronUpgrade;
        upgrade.notice = &flash;
        upgrade.audioManager = ctx.audioManager;
        Node& card = nodes.At("Canvas/LevelUp/Window");
        upgrade.levelUpCard = &card;
        upgrade.levelUpMessage = &SceneLookup::Get<Label>(card, "Panel/Message");
        upgrade.levelUpPicture = &SceneLookup::Get<Image>(card, "Panel/Picture");
        // The capture refers to the component itself, not to the local name, so it stays valid
        // after this function returns for as long as the component lives.
        SceneLookup::Get<Button>(card, "Panel/OK").AddListener([&upgrade] {
            upgrade.CloseLevelUp();
        });
    }
    if (ctx.discovery != nullptr)
        ctx.discovery->notice = &flash;
    // The entries are used unchecked, so the list must hold no null pointer.
    for (TaskManager* giver : ctx.questGivers)
        giver->notice = &flash;

    // The mark on the achievements medallion while a reward waits there.
    if (ctx.achivements != nullptr) {
        Node& medallion = nodes.At("Canvas/Menu/Achievements");
        auto& mark = medallion.AddComponent<RewardWaitingMark>();
        mark.book = ctx.achivements;
        mark.mark = &SceneLookup::Below(medallion, "RewardMark");
    }

    // The brew's own words and pictures: the bottle beside the bar, the card's quality badge and
    // what the ad bubble is.
    if (ctx.brew != nullptr) {
        Node& brewing = nodes.At("Canvas/Brewing");
        auto& boil = brewing.AddComponent<BoilFeedback>();
        boil.brew = ctx.brew;
        boil.potionNode = &nodes.At("Canvas/Brewing/ProgressBars/Potion");
        boil.potion = &nodes.Get<Image>("Canvas/Brewing/ProgressBars/Potion");
        boil.shapeNode = &nodes.At("Canvas/Brewing/ProgressBars/Potion/Shape");
        boil.shape = &nodes.Get<Image>("Canvas/Brewing/ProgressBars/Potion/Shape");
        // Only the address of the content's shapes is kept, so the content must outlive this
        // component.
        if (ctx.content != nullptr)
            boil.shapes = &ctx.content->Shapes();
        boil.qualityNode = &nodes.At("Canvas/Brewing/Result/Quality");
        boil.quality = &nodes.Get<Image>("Canvas/Brewing/Result/Quality");
        // The layout is dereferenced without a check, so it must be set whenever the context has a
        // brew.
        boil.qualityBadges = SceneBlueprint::Pictures(*ctx.layout, "QualityBadges", 4);
        // The behaviour is looked up, not added, so it must already be on the bubble's node.
        nodes.Get<AdBubbleBehaviour>("World/AdBubble").label =
            &nodes.At("Canvas/Brewing/AdBubbleLabel");
    }

    Node& purseHolder = nodes.At("Canvas/GuildPurse");
    auto& purse = purseHolder.AddComponent<GuildPurse>();
    Node& window = SceneLookup::Below(purseHolder, "Window");
    purse.window = &window;
    purse.message = &SceneLookup::Get<Label>(window, "Panel/Message");
    SceneLookup::Get<Button>(window, "Panel/OK").AddListener([&purse] { purse.Close(); });
    purse.wallet = ctx.wallet;
    purse.inventory = ctx.inventory;
    purse.potions = ctx.uiPotionInventory;
    purse.recipes = ctx.potioneInventory;
    purse.shop = ctx.shop;
    purse.audioManager = ctx.audioManager;
    // The callback copies this pointer and does not hold the context, so a brew put in the context
    // later would not reach it.
    ProgressOfMakingPotine* brew = ctx.brew;
    // The static flag is tested first, so full plates count as a brew under way even with no brew
    // component. With the flag off, only a result holder active in the hierarchy gives true.
    purse.brewUnderWay = [brew] {
        if (ProgressOfMakingPotine::isAllPlatesPlaced)
            return true;
        // A finished potion waiting to be taken is something to sell.
        return brew != nullptr && brew->FinalResultHolder != nullptr &&
               brew->FinalResultHolder->ActiveInHierarchy();
    };
    BoilingIngridients* plates = ctx.plates;
    // With no plates component the count is 0.
    purse.laidOnPlates = [plates] { return plates != nullptr ? plates->LaidCount() : 0; };
    // Reads the static amount at each call, so a change to the number of plates is seen at once.
    purse.plateCount = [] { return BoilingIngridients::amountOfBoilPlates; };
}

}  // namespace cauldron
