/*
 * Finds the brewing nodes of a built scene by path, adds the brewing components to them and fills
 * in their pointers and numbers. Build publishes the cauldron, the plates, the brew controller and
 * the mini-game through the context, and ConnectKeeping later reads those same fields, so Build
 * must come first. The tap handlers and hooks run long after both have returned and hold bare
 * pointers or references, so the components, the panels and the save manager must outlive them.
 */
#include "scene/BrewingSceneBuilder.h"

#include <string>

#include "brewing/AdBubbleBehaviour.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/CauldronKeeper.h"
#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressBarSwitch.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/Inventory.h"
#include "core/Potion.h"
#include "core/PotioneInventory.h"
#include "persistence/SaveLoadManager.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "scene/StartupOrder.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron {

namespace {

// The plate slots of one cauldron level, "Plate<level>_1" and on, each a dish whose child 0's
// child 0 shows what lies on it.
std::vector<BoilingIngridients::StaticUITemplates> Plates(const SceneLookup& nodes, int level,
                                                          int count) {
    std::vector<BoilingIngridients::StaticUITemplates> slots;
    // Node names count from 1 but the list counts from 0: "Plate2_3" ends up at index 2 of the
    // second level's list.
    for (int i = 1; i <= count; ++i) {
        Node& plate = nodes.At("Canvas/Brewing/Plates/Plate" + std::to_string(level) + "_" +
                               std::to_string(i));
        // The plates show what lies on them through this picture, found by position.
        SceneLookup::Get<Image>(plate, "Holder/Icon");
        slots.push_back({&plate, false, nullptr, {}});
    }
    return slots;
}

}  // namespace

// The context must already hold the content, the scene and the layout, which are dereferenced here
// untested. The inventory, the recipes and the audio manager are copied as they stand now, so
// setting them in the context later does not reach the brew controller.
void BrewingSceneBuilder::Build(SceneContext& ctx) {
    const GameContent& content = *ctx.content;
    const SceneLookup nodes(ctx.scene->Root());

    // The brew controller, the plates and the boiling sound share the cauldron.
    Node& cauldron = nodes.At("World/Cauldron");
    ctx.cauldron = &cauldron;
    // The brew controller plays its boiling loop through the cauldron's own audio source.
    SceneLookup::Get<AudioSource>(cauldron);
    auto& plates = cauldron.AddComponent<BoilingIngridients>();
    auto& brew = cauldron.AddComponent<ProgressOfMakingPotine>();
    ctx.plates = &plates;
    ctx.brew = &brew;

    // A level has one plate more than its number, from two on level 1 to five on level 4, so the
    // scene must hold fourteen plate nodes.
    plates.listOfTemplates = Plates(nodes, 1, 2);
    plates.listOfTemplatesSecondLvl = Plates(nodes, 2, 3);
    plates.listOfTemplatesThirdLvl = Plates(nodes, 3, 4);
    plates.listOfTemplatesFourthLvl = Plates(nodes, 4, 5);
    plates.inventory = ctx.inventory;
    // Pot first, water second: the pairs for the higher levels below keep the same order.
    plates.BoilCurrentSprites = {&nodes.Get<SpriteRenderer>("World/Cauldron/Pot"),
                                 &nodes.Get<SpriteRenderer>("World/Cauldron/Water")};
    // The pot and the water of cauldron levels two to four.
    const auto& pots = SceneBlueprint::Pictures(*ctx.layout, "CauldronPots", 3);
    const auto& waters = SceneBlueprint::Pictures(*ctx.layout, "CauldronWaters", 3);
    // Entry i belongs to cauldron level i + 2. The loop counts the pots but also indexes the
    // waters, so both lists need the same length.
    for (std::size_t i = 0; i < pots.size(); ++i)
        plates.BoilSpritesArray.push_back({pots[i], waters[i]});

    // The progress bar of each cauldron level; only the current level's is shown.
    Node& bars = nodes.At("Canvas/Brewing/ProgressBars");
    // The controller gets the Fill image inside a bar, while the switch below gets the whole bar
    // node.
    brew.progressBars = {&SceneLookup::Get<Image>(bars, "Level1/Fill")};
    brew.progressBarsSecondLvl = {&SceneLookup::Get<Image>(bars, "Level2/Fill")};
    brew.progressBarsThirdLvl = {&SceneLookup::Get<Image>(bars, "Level3/Fill")};
    auto& barSwitch = bars.AddComponent<ProgressBarSwitch>();
    barSwitch.plates = &plates;
    barSwitch.bars = {&SceneLookup::Below(bars, "Level1"), &SceneLookup::Below(bars, "Level2"),
                      &SceneLookup::Below(bars, "Level3")};

    // The boil button: shown on the larger cauldrons once two ingredients lie on the plates.
    Node& boilButton = nodes.At("Canvas/Brewing/BoilButton");
    // brew is itself a reference, so this capture stays bound to the component after Build
    // returns. A local pointer captured by reference would dangle by the first tap.
    SceneLookup::Get<Button>(boilButton).AddListener([&brew] { brew.OnBoilButtonPressed(); });
    brew.BoilButton = &boilButton;

    // The result card: child 0 the potion's picture, child 1 its name; a tap takes it.
    Node& result = nodes.At("Canvas/Brewing/Result");
    SceneLookup::Get<Image>(result, "Picture");
    SceneLookup::Get<Label>(result, "Name");
    SceneLookup::Get<Button>(result).AddListener([&brew] { brew.OnPotionTake(); });
    brew.FinalResultHolder = &result;

    brew.UnsuccessfulPotion = content.UnsuccessfulRecipe();
    brew.audioManager = ctx.audioManager;
    brew.inventory = ctx.inventory;
    brew.potioneFormula = ctx.potioneInventory;

    // The mini-game and its templates.
    const SceneValues::MiniGameValues& values = content.Scene().MiniGame;
    // Both kinds of bubble below share this one burst node.
    Node& burst = nodes.At("World/BurstTemplate");
    nodes.Get<ParticleSystem>("World/BurstTemplate");

    Node& normal = nodes.At("World/NormalBubble");
    nodes.Get<SpriteRenderer>("World/NormalBubble");
    auto& bubble = normal.AddComponent<BubbleBehaiviour>();
    bubble.BubbleLifeTime = values.NormalBubbleLifeTime;
    bubble.baseScale = values.NormalBubbleBaseScale;
    bubble.burstParticle = &burst;
    // This points into the content rather than copying it, so the content must live as long as the
    // bubbles.
    bubble.shapes = &content.Shapes();

    Node& ad = nodes.At("World/AdBubble");
    const auto& adSprite = nodes.Get<SpriteRenderer>("World/AdBubble");
    auto& adBubble = ad.AddComponent<AdBubbleBehaviour>();
    adBubble.BubbleLifeTime = values.AdBubbleLifeTime;
    adBubble.burstParticle = &burst;
    // The golden bubble stays under the menu buttons and their captions.
    adBubble.keepBelow = &nodes.At("Canvas/Menu");
    // Half the sprite's height, taken once: a sprite 2 units high gives a radius of 1. The width
    // plays no part, and a later change of size is not followed.
    adBubble.radius = adSprite.size.y * 0.5f;

    auto& mini = nodes.Attach<MiniGameWhenBoil>("World/MiniGame");
    mini.progressPotion = &brew;
    mini.NormalBubble = &normal;
    mini.AdBubble = &ad;
    // Index 0 is cauldron level 1, and the fourth entry is read below, so the content must supply
    // at least four ranges.
    const auto& counts = values.BubbleCounts;
    mini.minAmountLvl1 = counts[0].Min;
    mini.maxAmountLvl1 = counts[0].Max;
    mini.minAmountLvl2 = counts[1].Min;
    mini.maxAmountLvl2 = counts[1].Max;
    mini.minAmountLvl3 = counts[2].Min;
    mini.maxAmountLvl3 = counts[2].Max;
    mini.minAmountLvl4 = counts[3].Min;
    mini.maxAmountLvl4 = counts[3].Max;
    mini.adDelay = values.AdBubbleDelay;
    mini.spawnY = values.SpawnY;
    mini.normalMinX = values.NormalSpawnMinX;
    mini.normalMaxX = values.NormalSpawnMaxX;
    mini.adMinX = values.AdSpawnMinX;
    mini.adMaxX = values.AdSpawnMaxX;
    // The link runs both ways: the mini-game already points at the controller, and the controller
    // now points back.
    brew.miniGame = &mini;
    ctx.miniGame = &mini;
}

// Does nothing if Build has not filled in the plates and the cauldron. The rewarded ad comes from
// AdsSceneBuilder, which itself needs the brew controller, so the order is Build, the ads, then
// this.
void BrewingSceneBuilder::ConnectKeeping(SceneContext& ctx, SaveLoadManager& saves) {
    BoilingIngridients* plates = ctx.plates;
    if (plates == nullptr || ctx.cauldron == nullptr)
        return;
    plates->audioManager = ctx.audioManager;
    plates->notice = ctx.flash;
    plates->saveLoadManager.SetHandler([&saves] { saves.SaveGame("Plate"); });
    // Local copies let the handler below hold the pointers themselves and not the context, which
    // need not exist any more when a plate is tapped.
    Inventory* inventory = ctx.inventory;
    PotioneInventory* recipes = ctx.potioneInventory;
    UI_Inventory* satchel = ctx.uiInventory;
    UI_PotionInventory* shelf = ctx.uiPotionInventory;
    plates->giveBack = [inventory, recipes, satchel,
                        shelf](const BoilingIngridients::PlateLoad& load) {
        using Kind = BoilingIngridients::PlateLoad::Kind;
        if (load.kind == Kind::Potion) {
            if (shelf == nullptr || recipes == nullptr)
                return;
            // The plate holds a name, a quality and a value, not a potion, so the potion is
            // rebuilt from the recipe list. If that yields nothing, the shelf stays as it is.
            if (auto potion =
                    Potion::FromSave(recipes->potioneList, load.name, load.quality, load.value))
                shelf->AddPotion(std::move(*potion));
            return;
        }
        if (satchel == nullptr || inventory == nullptr)
            return;
        // The first item with the right name wins, with itemList searched before allItemsList. The
        // return after it leaves both loops, since an ingredient present in both lists would
        // otherwise be handed back twice.
        for (const auto* list : {&inventory->itemList, &inventory->allItemsList}) {
            for (Item* item : *list) {
                if (item == nullptr || item->Name != load.name)
                    continue;
                if (item->isItemInInventory)
                    satchel->AddCurrentItemToInventory(*item);
                else
                    satchel->AddItem(*item);
                return;
            }
        }
    };
    // Each plate of every level takes back what lies on it; only the current level's show.
    for (auto* slots : {&plates->listOfTemplates, &plates->listOfTemplatesSecondLvl,
                        &plates->listOfTemplatesThirdLvl, &plates->listOfTemplatesFourthLvl}) {
        // The index starts again at 0 for each level, so the third plate of level 2 and that of
        // level 4 both call TakeBack(2); the call does not carry the level.
        for (std::size_t i = 0; i < slots->size(); ++i) {
            Node* plate = (*slots)[i].Template;
            if (plate == nullptr)
                continue;
            // i is captured by value because the loop variable changes and is gone before any tap.
            SceneLookup::Get<Button>(*plate).AddListener(
                [plates, i] { plates->TakeBack(static_cast<int>(i)); });
        }
    }

    auto& keeper = ctx.cauldron->AddComponent<CauldronKeeper>();
    keeper.order = StartupOrderOf("CauldronKeeper");
    keeper.plates = plates;
    keeper.brew = ctx.brew;
    keeper.miniGame = ctx.miniGame;
    keeper.rewardedAd = ctx.rewardAd;
    keeper.saveLoad = &saves;
    keeper.inventory = ctx.inventory;
    keeper.recipes = ctx.potioneInventory;
}

}  // namespace cauldron
