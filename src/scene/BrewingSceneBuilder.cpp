#include "scene/BrewingSceneBuilder.h"

#include <string>

#include "brewing/AdBubbleBehaviour.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressBarSwitch.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/Inventory.h"
#include "core/PotioneInventory.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Light2D.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "scene/SceneContext.h"
#include "scene/UiKit.h"
#include "scene/WorkshopLayout.h"

namespace cauldron {

namespace {

using L = WorkshopLayout;

SpriteRenderer& AddSprite(Node& parent, const char* name, const char* picture, Vector3 at,
                          Vector2 size, int order) {
    Node& node = parent.AddChild(name);
    node.transform.localPosition = at;
    auto& sprite = node.AddComponent<SpriteRenderer>();
    sprite.picture = Picture{picture};
    sprite.size = size;
    sprite.sortingOrder = order;
    return sprite;
}

// One plate slot: the dish, and on its child 0's child 0 the picture of what lies on it.
BoilingIngridients::StaticUITemplates MakePlate(Node& parent, const std::string& name, float x,
                                                float y, float width, bool shown) {
    Node& plate = parent.AddChild(name);
    const float height = width * L::kPlateSize.y / L::kPlateSize.x;
    plate.rect =
        RectTransform::At({0.0f, 0.0f}, {x - width * 0.5f, y - height * 0.5f}, {width, height});
    plate.rect.pivot = {0.0f, 0.0f};
    auto& dish = plate.AddComponent<Image>();
    dish.picture = Picture{"cauldron/plate.svg"};
    Node& holder = plate.AddChild("Holder");
    holder.rect = RectTransform::Stretch();
    Node& icon = holder.AddChild("Icon");
    // The icon sits in the dish's well, a little larger than the dish is tall.
    const float iconSize = height * 1.0f;
    icon.rect = RectTransform::At({0.5f, 0.4f}, {0.0f, 0.0f}, {iconSize, iconSize});
    auto& picture = icon.AddComponent<Image>();
    picture.color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    picture.preserveAspect = true;
    plate.SetActive(shown);
    return {&plate, false, nullptr};
}

std::vector<BoilingIngridients::StaticUITemplates> MakePlates(Node& parent, int level, int count,
                                                              bool shown) {
    std::vector<BoilingIngridients::StaticUITemplates> slots;
    const float span = count <= 2 ? 300.0f : 600.0f;
    const float width = count >= 5 ? 140.0f : L::kPlateSize.x;
    for (int i = 0; i < count; ++i) {
        const float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
        const float x = L::kResult.x - span * 0.5f + span * t;
        // A gentle arc: the middle plates sit a little higher on the belly.
        const float lift = 40.0f * (1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f));
        slots.push_back(MakePlate(parent,
                                  "Plate" + std::to_string(level) + "_" + std::to_string(i + 1), x,
                                  L::kPlateY - lift, width, shown));
    }
    return slots;
}

Image& ProgressBar(Node& parent, const std::string& name) {
    Node& bar = parent.AddChild(name);
    bar.rect = RectTransform::At({0.0f, 0.0f},
                                 {L::kProgressBar.x - L::kProgressBarSize.x * 0.5f,
                                  L::kProgressBar.y - L::kProgressBarSize.y * 0.5f},
                                 L::kProgressBarSize);
    bar.rect.pivot = {0.0f, 0.0f};
    auto& frame = bar.AddComponent<Image>();
    frame.picture = Picture{"ui/progress_frame.svg"};
    frame.slice = 24.0f;
    frame.sliceSource = 24.0f / 512.0f;  // a share of the picture's width
    Node& fillNode = bar.AddChild("Fill");
    fillNode.rect = RectTransform::Stretch();
    auto& fill = fillNode.AddComponent<Image>();
    fill.picture = Picture{"ui/progress_fill.svg"};
    fill.color = Color{0.96f, 0.62f, 0.2f, 1.0f};
    fill.fillAmount = 0.0f;
    return fill;
}

Node& MakeBurstTemplate(Node& world) {
    Node& burst = world.AddChild("BurstTemplate");
    auto& particles = burst.AddComponent<ParticleSystem>();
    particles.picture = Picture{"bubbles/spark.svg"};
    particles.emitting = false;
    particles.startSize = 0.22f;
    particles.startSizeSpread = 0.06f;
    particles.startLifetime = 0.55f;
    particles.startSpeed = 2.2f;
    particles.spread = 180.0f;
    particles.gravity = 4.0f;
    particles.emitBox = {0.3f, 0.3f};
    particles.endSizeFactor = 0.4f;
    particles.sortingOrder = 12;
    burst.SetActive(false);
    return burst;
}

}  // namespace

void BrewingSceneBuilder::Build(SceneContext& ctx) {
    Scene& scene = *ctx.scene;
    const GameContent& content = *ctx.content;
    Node& world = *ctx.world;
    Node& canvas = *ctx.canvas;

    // The pot.
    Node& cauldron = world.AddChild("Cauldron");
    ctx.cauldron = &cauldron;
    auto& pot =
        AddSprite(cauldron, "Pot", "cauldron/cauldron_1.svg", L::kCauldron, L::kCauldronSize, 1);
    auto& water = AddSprite(cauldron, "Water", "cauldron/water.svg", L::kWater, L::kWaterSize, 2);
    water.color = Color{0.36f, 0.55f, 0.5f, 1.0f};
    AddSprite(cauldron, "Fire", "cauldron/fire_off.svg", L::kFire, L::kFireSize, 3);

    Node& glow = cauldron.AddChild("FireGlow");
    glow.transform.localPosition = {L::kFire.x, L::kFire.y + 0.5f, 0.0f};
    auto& light = glow.AddComponent<Light2D>();
    light.color = Color{1.0f, 0.62f, 0.25f, 0.35f};
    light.radius = 2.6f;
    light.sortingOrder = 0;

    Node& steam = cauldron.AddChild("Steam");
    steam.transform.localPosition = {L::kWater.x, L::kWater.y + 0.05f, 0.0f};
    auto& particles = steam.AddComponent<ParticleSystem>();
    particles.picture = Picture{"cauldron/smoke.svg"};
    particles.rateOverTime = 2.5f;
    particles.startSize = 0.5f;
    particles.startSizeSpread = 0.12f;
    particles.startColor = Color{0.9f, 0.88f, 0.85f, 0.28f};
    particles.startLifetime = 3.0f;
    particles.startSpeed = 0.4f;
    particles.spread = 12.0f;
    particles.emitBox = {1.8f, 0.1f};
    particles.endSizeFactor = 2.2f;
    particles.sortingOrder = 4;

    // The brew controller, the plates and the boiling sound share the cauldron.
    auto& boil = cauldron.AddComponent<AudioSource>();
    boil.clip = "BoilLoop.wav";
    boil.loop = true;
    boil.volume = 0.55f;
    auto& plates = cauldron.AddComponent<BoilingIngridients>();
    auto& brew = cauldron.AddComponent<ProgressOfMakingPotine>();
    ctx.plates = &plates;
    ctx.brew = &brew;

    Node& brewing = canvas.AddChild("Brewing");
    brewing.rect = RectTransform::Stretch();
    Node& plateRoot = brewing.AddChild("Plates");
    plateRoot.rect = RectTransform::Stretch();
    plates.listOfTemplates = MakePlates(plateRoot, 1, 2, true);
    plates.listOfTemplatesSecondLvl = MakePlates(plateRoot, 2, 3, false);
    plates.listOfTemplatesThirdLvl = MakePlates(plateRoot, 3, 4, false);
    plates.listOfTemplatesFourthLvl = MakePlates(plateRoot, 4, 5, false);
    plates.inventory = ctx.inventory;
    plates.BoilCurrentSprites = {&pot, &water};
    plates.BoilSpritesArray = {
        {Picture{"cauldron/cauldron_2.svg"}, Picture{"cauldron/water.svg"}},
        {Picture{"cauldron/cauldron_3.svg"}, Picture{"cauldron/water.svg"}},
        {Picture{"cauldron/cauldron_3.svg"}, Picture{"cauldron/water.svg"}},
    };

    // The progress bar of each cauldron level; only the current level's is shown.
    Node& bars = brewing.AddChild("ProgressBars");
    bars.rect = RectTransform::Stretch();
    brew.progressBars = {&ProgressBar(bars, "Level1")};
    brew.progressBarsSecondLvl = {&ProgressBar(bars, "Level2")};
    brew.progressBarsThirdLvl = {&ProgressBar(bars, "Level3")};
    auto& barSwitch = bars.AddComponent<ProgressBarSwitch>();
    barSwitch.plates = &plates;
    barSwitch.bars = {bars.Child(0), bars.Child(1), bars.Child(2)};
    bars.Child(1)->SetActive(false);
    bars.Child(2)->SetActive(false);

    // The boil button: shown on the larger cauldrons once two ingredients lie on the plates.
    Node& boilButton =
        UiKit::IconButton(brewing, "BoilButton",
                          RectTransform::At({0.0f, 0.0f},
                                            {L::kBoilButton.x - L::kBoilButtonSize * 0.5f,
                                             L::kBoilButton.y - L::kBoilButtonSize * 0.5f},
                                            {L::kBoilButtonSize, L::kBoilButtonSize}),
                          "ui/boil.svg");
    boilButton.rect.pivot = {0.0f, 0.0f};
    {
        // The first child carries the press animation: a quick squash of the medallion.
        Node& press = boilButton.AddChild("Press");
        press.rect = RectTransform::Stretch();
        auto& animator = press.AddComponent<Animator>();
        animator.AddClip({"Idle", 1.0f, true, {}, ""});
        animator.AddClip({"Pressed", 0.2f, false, {}, "Idle"});
        animator.AddTransition({"", "Pressed", "Pressed", "", true});
    }
    UiKit::Text(boilButton, "Label", RectTransform::At({0.5f, 1.0f}, {0.0f, 8.0f}, {220.0f, 56.0f}),
                "Boil!", UiKit::kBodyText, UiKit::kLight);
    boilButton.GetComponent<Button>()->AddListener([&brew] { brew.OnBoilButtonPressed(); });
    boilButton.SetActive(false);
    brew.BoilButton = &boilButton;

    // The result card: child 0 the potion's picture, child 1 its name; a tap takes it.
    Node& result = UiKit::Panel(brewing, "Result",
                                RectTransform::At({0.0f, 0.0f},
                                                  {L::kResult.x - L::kResultSize.x * 0.5f,
                                                   L::kResult.y - L::kResultSize.y * 0.5f},
                                                  L::kResultSize));
    result.rect.pivot = {0.0f, 0.0f};
    UiKit::Picture(result, "Picture",
                   RectTransform::At({0.5f, 0.0f}, {0.0f, 60.0f}, {240.0f, 240.0f}), "");
    result.Child(0)->rect.pivot = {0.5f, 0.0f};
    Node& name = UiKit::Text(result, "Name",
                             RectTransform::At({0.5f, 0.0f}, {0.0f, 310.0f}, {520.0f, 80.0f}), "",
                             UiKit::kTitleText * 0.8f);
    name.rect.pivot = {0.5f, 0.0f};
    name.GetComponent<Label>()->bold = true;
    Node& hint = UiKit::Text(result, "Hint",
                             RectTransform::At({0.5f, 0.0f}, {0.0f, 392.0f}, {520.0f, 56.0f}),
                             "Tap to take it", UiKit::kBodyText * 0.9f);
    hint.rect.pivot = {0.5f, 0.0f};
    result.AddComponent<Button>().AddListener([&brew] { brew.OnPotionTake(); });
    result.SetActive(false);
    brew.FinalResultHolder = &result;

    brew.UnsuccessfulPotion = content.UnsuccessfulRecipe();
    brew.audioManager = ctx.audioManager;
    brew.inventory = ctx.inventory;
    brew.potioneFormula = ctx.potioneInventory;

    // The mini-game and its templates.
    const SceneValues::MiniGameValues& values = content.Scene().MiniGame;
    Node& burst = MakeBurstTemplate(world);

    Node& normal = world.AddChild("NormalBubble");
    auto& normalSprite = normal.AddComponent<SpriteRenderer>();
    normalSprite.picture = Picture{"bubbles/bubble.svg"};
    normalSprite.size = {1.0f, 1.0f};
    normalSprite.sortingOrder = 10;
    // Half a unit at full size: at 0.6 base scale a 115 px circle, wider than a fingertip.
    normalSprite.tapRadius = 0.55f;
    auto& bubble = normal.AddComponent<BubbleBehaiviour>();
    bubble.BubbleLifeTime = values.NormalBubbleLifeTime;
    bubble.baseScale = values.NormalBubbleBaseScale;
    bubble.burstParticle = &burst;
    normal.SetActive(false);

    Node& ad = world.AddChild("AdBubble");
    auto& adSprite = ad.AddComponent<SpriteRenderer>();
    adSprite.picture = Picture{"bubbles/bubble_ad.svg"};
    adSprite.size = {0.75f, 0.75f};
    adSprite.sortingOrder = 11;
    adSprite.tapRadius = 0.45f;
    auto& adBubble = ad.AddComponent<AdBubbleBehaviour>();
    adBubble.BubbleLifeTime = values.AdBubbleLifeTime;
    adBubble.burstParticle = &burst;
    ad.SetActive(false);

    Node& miniNode = world.AddChild("MiniGame");
    auto& mini = miniNode.AddComponent<MiniGameWhenBoil>();
    mini.progressPotion = &brew;
    mini.NormalBubble = &normal;
    mini.AdBubble = &ad;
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
    brew.miniGame = &mini;
    ctx.miniGame = &mini;
    (void)scene;
}

}  // namespace cauldron
