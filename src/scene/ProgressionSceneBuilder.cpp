#include "scene/ProgressionSceneBuilder.h"

#include "brewing/AlchemistAnim.h"
#include "content/GameContent.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "progression/Achivements_UI.h"
#include "progression/DiscoverySystem.h"
#include "progression/PotionRecipes_UI.h"
#include "scene/PotionGridLayout.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "scene/SlotRowLayout.h"
#include "scene/StartupOrder.h"

namespace cauldron {

namespace {

// The potion entries' cells and the row's inset round them, as the row template lays them.
constexpr float kCellGap = 16.0f;
constexpr float kGridInset = 20.0f;

// The discovery window (data/scene/progression.json). Its children 2..10 are what the
// discovery system fills; 0 and 1 are the dimmer and the frame, and the words around a reveal
// or its absence come after.
void DiscoveryWindow(SceneContext& ctx, const SceneLookup& nodes) {
    Node& holder = nodes.At("Canvas/Discovery");
    Node& window = SceneLookup::Below(holder, "Window");
    // Two slots sit as centred as four; the "+" between the first two hangs from the first.
    auto& row = window.AddComponent<SlotRowLayout>();
    row.first = 4;
    row.last = 9;
    row.spacing = 0.0f;
    row.firstGap = SceneLookup::Below(window, "Slot1/Plus").rect.sizeDelta.x;

    auto& discovery = holder.AddComponent<DiscoverySystem>();
    discovery.order = StartupOrderOf("DiscoverySystem");
    discovery.DiscoveredPotionMenu = &window;
    discovery.QuestionMark = Picture{"ui/question.svg"};
    discovery.audioManager = ctx.audioManager;
    discovery.inventory = ctx.inventory;
    discovery.potioneInventory = ctx.potioneInventory;
    discovery.progress = ctx.brew;
    discovery.RevealedNote = &SceneLookup::Below(window, "Revealed");
    discovery.NothingLeftNote = &SceneLookup::Below(window, "NothingLeft");
    discovery.IngredientName = &SceneLookup::Get<Label>(window, "Revealed/IngredientName");
    discovery.PlatesNote = &SceneLookup::Get<Label>(window, "Revealed/PlatesNote");
    SceneLookup::Get<Button>(window, "Panel/Close").AddListener([&discovery] {
        discovery.CloseDiscoveryMenu();
    });
    SceneLookup::Get<Button>(window, "OK").AddListener([&discovery] {
        discovery.CloseDiscoveryMenu();
    });
    ctx.discovery = &discovery;
}

// The recipe book and its medallion (data/scene/progression.json).
void RecipeBook(SceneContext& ctx, const SceneLookup& nodes) {
    Node& holder = nodes.At("Canvas/RecipeBook");
    Node& window = SceneLookup::Below(holder, "Window");
    auto& book = holder.AddComponent<PotionRecipes_UI>();
    book.order = StartupOrderOf("PotionRecipes_UI");
    book.InventoryScrollView = &SceneLookup::Below(window, "Panel/List/Content");
    book.QuestionMark = Picture{"ui/question.svg"};
    book.RecipeUI = &window;
    book.audioManager = ctx.audioManager;
    book.potioneInventory = ctx.potioneInventory;
    book.EmptyHint = &SceneLookup::Below(window, "Panel/Empty");
    // The row's parchment (ui/recipe_row.svg).
    book.namePaper = *Color::FromHex("#fbf0d2");
    nodes.Get<Button>("Canvas/Menu/Recipes").AddListener([&book] { book.OnPotionRecipiesOpen(); });
    SceneLookup::Get<Button>(window, "Panel/Close").AddListener([&book] { book.CloseRecipes(); });
    ctx.recipeBook = &book;
}

}  // namespace

void ProgressionSceneBuilder::BuildAchievements(SceneContext& ctx) {
    // The book's button with the glow of the closed book, the page and the pop-up come from
    // data/scene/achievements_book.json, listed after the panels' files so that they lie over
    // them.
    const SceneLookup nodes(ctx.scene->Root());
    Node& glow = nodes.At("Canvas/Menu/BookGlow");
    auto& book = nodes.Get<Button>("Canvas/Menu/Achievements");
    Node& holder = nodes.At("Canvas/Achievements");
    Node& reward = nodes.At("Canvas/AchievementReward");
    Node& window = SceneLookup::Below(holder, "Window");
    Node& content = SceneLookup::Below(window, "Panel/List/Content");
    Node& entries = SceneLookup::Below(content, "Template/Potions/View/Content");
    auto& grid = entries.AddComponent<PotionGridLayout>();
    grid.cell = SceneLookup::Below(entries, "Entry").rect.sizeDelta;
    grid.spacing = kCellGap;
    grid.width = SceneLookup::Below(content, "Template").rect.sizeDelta.x - 2.0f * kGridInset;
    grid.rowBase = SceneLookup::Below(content, "Template").rect.sizeDelta.y;
    grid.rowLevels = 3;

    auto& ui = holder.AddComponent<Achivements_UI>();
    ui.order = StartupOrderOf("Achivements_UI");
    ui.itemInventory = ctx.uiInventory;
    ui.AchivementsHolder = &window;
    ui.RewardMenu = &reward;
    if (ctx.content != nullptr)
        ui.Achivements = ctx.content->Achivements();
    ui.AchivementScrollView = &content;
    ui.TakeBookAnim = ctx.alchemistAnimator;
    ui.BookGlow = &glow;
    ui.audioManager = ctx.audioManager;
    ui.rewardTitle = &SceneLookup::Get<Label>(reward, "Backdrop/Panel/Title");
    book.AddListener([&ui] { ui.OpenAchivements_Start(); });
    SceneLookup::Get<Button>(window, "Panel/Close").AddListener([&ui] { ui.CloseAchivements(); });
    SceneLookup::Get<Button>(reward, "Backdrop/Panel/OK").AddListener([&ui] {
        ui.CloseRewardMenu();
    });
    if (ctx.alchemistAnim != nullptr)
        ctx.alchemistAnim->achivements = &ui;
    ctx.achivements = &ui;
}

void ProgressionSceneBuilder::BuildDiscoveryAndRecipes(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    RecipeBook(ctx, nodes);
    DiscoveryWindow(ctx, nodes);
}

void ProgressionSceneBuilder::ConnectSaves(const SceneContext& ctx,
                                           const std::function<void()>& saveGame) {
    if (ctx.discovery != nullptr)
        ctx.discovery->saveLoadManager.SetHandler(saveGame);
}

}  // namespace cauldron
