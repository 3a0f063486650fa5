#include "scene/ProgressionSceneBuilder.h"

#include <string>

#include "brewing/AlchemistAnim.h"
#include "content/GameContent.h"
#include "platform/Button.h"
#include "platform/Image.h"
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
#include "scene/UiKit.h"

namespace cauldron {

namespace {

// Canvas places, 1080x1920 with y down.
constexpr int kBookSlot = 4;  // the last of the menu bar's five medallions
constexpr float kMedallion = 130.0f;
constexpr float kMedallionGap = 20.0f;
constexpr float kBookX = 24.0f + kBookSlot * (kMedallion + kMedallionGap);
// The potion entries' cells and the row's inset round them, as the row template lays them.
constexpr float kCellGap = 16.0f;
constexpr float kGridInset = 20.0f;
const Color kOutline{0.165f, 0.102f, 0.063f, 1.0f};

Label& LabelOf(Node& node) {
    return *node.GetComponent<Label>();
}

// The book's button in the menu bar, with the warm glow of the closed book behind it.
Node& BookButton(Node& bar, Node*& glow) {
    glow = &UiKit::Picture(
        bar, "BookGlow",
        RectTransform::At({0.0f, 0.0f}, {kBookX - 40.0f, -40.0f}, {kMedallion + 80.0f, 210.0f}),
        "fx/glow.svg", Color{1.0f, 0.81f, 0.42f, 0.85f});
    glow->GetComponent<Image>()->preserveAspect = false;
    Node& button =
        UiKit::IconButton(bar, "Achievements",
                          RectTransform::At({0.0f, 0.0f}, {kBookX, 0.0f}, {kMedallion, kMedallion}),
                          "ui/achievements.svg");
    Label& caption = LabelOf(UiKit::Text(
        button, "Caption",
        RectTransform::At({0.5f, 1.0f}, {0.0f, 42.0f}, {kMedallion + kMedallionGap + 40.0f, 44.0f}),
        "Awards", 36.0f, UiKit::kLight, TextAlignment::Center));
    caption.bold = true;
    caption.wrap = false;
    caption.outline = kOutline;
    return button;
}

// The discovery window and the recipe book.

// A picture centred on the canvas's middle line, `top` pixels from the top of its parent.
Node& Centred(Node& parent, const std::string& name, float top, Vector2 size,
              const std::string& picture) {
    return UiKit::Picture(parent, name, RectTransform::At({0.5f, 0.0f}, {0.0f, top}, size),
                          picture);
}

Node& CentredText(Node& parent, const std::string& name, float top, Vector2 size,
                  const std::string& text, float fontSize, bool bold) {
    Node& node = UiKit::Text(parent, name, RectTransform::At({0.5f, 0.0f}, {0.0f, top}, size), text,
                             fontSize);
    LabelOf(node).bold = bold;
    return node;
}

// One slot of a recipe's row of ingredients, or the "+" that leads to the next one; the row's
// layout sets their x.
Node& RowPiece(Node& parent, const std::string& name, float top, float width, float height) {
    Node& node = parent.AddChild(name);
    node.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, top}, {width, height});
    node.rect.pivot = {0.0f, 0.0f};
    return node;
}

Node& Slot(Node& parent, const std::string& name, float top, float size) {
    Node& node = RowPiece(parent, name, top, size, size);
    auto& image = node.AddComponent<Image>();
    image.preserveAspect = true;
    return node;
}

Node& Lead(Node& parent, const std::string& name, float top, float width, float height) {
    Node& node = RowPiece(parent, name, top, width, height);
    auto& label = node.AddComponent<Label>();
    label.text = "+";
    label.fontSize = height * 0.7f;
    label.bold = true;
    label.wrap = false;
    label.color = UiKit::kInk;
    return node;
}

// A round menu button with its name under it, beside the shop's and the sell shop's.
Node& Medallion(Node& bar, const std::string& name, int slot, const std::string& picture,
                const std::string& caption) {
    const float x = 24.0f + static_cast<float>(slot) * (kMedallion + kMedallionGap);
    Node& button = UiKit::IconButton(
        bar, name, RectTransform::At({0.0f, 0.0f}, {x, 0.0f}, {kMedallion, kMedallion}), picture);
    Node& text = UiKit::Text(
        button, "Caption",
        RectTransform::At({0.5f, 1.0f}, {0.0f, 42.0f}, {kMedallion + kMedallionGap, 44.0f}),
        caption, 36.0f, UiKit::kLight);
    Label& label = LabelOf(text);
    label.bold = true;
    label.wrap = false;
    label.outline = kOutline;
    return button;
}

// The discovery window. Its children 2..10 are what the discovery system fills; 0 and 1 are
// the dimmer and the frame, and the words around a reveal or its absence come after.
void DiscoveryWindow(SceneContext& ctx) {
    Node& holder = ctx.canvas->AddChild("Discovery");
    holder.rect = RectTransform::Stretch();
    Node& window = holder.AddChild("Window");
    window.rect = RectTransform::Stretch();
    UiKit::Dimmer(window, "Dim");
    Node& frame = UiKit::Panel(window, "Panel",
                               RectTransform::At({0.5f, 0.0f}, {0.0f, 400.0f}, {900.0f, 1120.0f}));
    // The glow behind the ingredient, so the eye goes to what was found.
    UiKit::Picture(frame, "Glow", RectTransform::At({0.5f, 0.0f}, {0.0f, 110.0f}, {400.0f, 400.0f}),
                   "ui/discovery_glow.svg");
    Node& close = UiKit::CloseButton(frame);

    Centred(window, "Ingredient", 600.0f, {220.0f, 220.0f}, "");
    Centred(window, "Recipe", 965.0f, {190.0f, 190.0f}, "");
    constexpr float kSlotTop = 1240.0f;
    constexpr float kSlotSize = 120.0f;
    constexpr float kLeadWidth = 56.0f;
    Node& first = Slot(window, "Slot1", kSlotTop, kSlotSize);
    // The "+" between the first two slots is always there, so it hangs from the first slot:
    // the window's children 4..9 are the slots and the leads to the third and the fourth.
    Node& plus = UiKit::Text(
        first, "Plus", RectTransform::At({1.0f, 0.5f}, {kLeadWidth, 0.0f}, {kLeadWidth, kSlotSize}),
        "+", kSlotSize * 0.7f);
    LabelOf(plus).bold = true;
    LabelOf(plus).wrap = false;
    Slot(window, "Slot2", kSlotTop, kSlotSize);
    Lead(window, "Lead3", kSlotTop, kLeadWidth, kSlotSize);
    Slot(window, "Slot3", kSlotTop, kSlotSize);
    Lead(window, "Lead4", kSlotTop, kLeadWidth, kSlotSize);
    Slot(window, "Slot4", kSlotTop, kSlotSize);
    CentredText(window, "Name", 1160.0f, {820.0f, 70.0f}, "", 54.0f, true);
    auto& row = window.AddComponent<SlotRowLayout>();
    row.first = 4;
    row.last = 9;
    row.spacing = 0.0f;
    row.firstGap = kLeadWidth;

    Node& revealed = window.AddChild("Revealed");
    revealed.rect = RectTransform::Stretch();
    CentredText(revealed, "Title", 440.0f, {700.0f, 80.0f}, "A new discovery!",
                UiKit::kTitleText + 4.0f, true);
    Node& ingredientName =
        CentredText(revealed, "IngredientName", 832.0f, {820.0f, 64.0f}, "", 50.0f, true);
    CentredText(revealed, "Caption", 896.0f, {820.0f, 52.0f}, "belongs in the recipe for",
                UiKit::kBodyText, false);

    Node& nothing = window.AddChild("NothingLeft");
    nothing.rect = RectTransform::Stretch();
    CentredText(nothing, "Title", 440.0f, {700.0f, 80.0f}, "Nothing new to learn",
                UiKit::kTitleText + 4.0f, true);
    Centred(nothing, "Picture", 580.0f, {260.0f, 260.0f}, "potions/failed.svg");
    CentredText(nothing, "Message", 880.0f, {760.0f, 360.0f},
                "This failed brew had nothing left to teach you: every recipe its ingredients "
                "belong to is already known.",
                UiKit::kBodyText + 4.0f, false);
    nothing.SetActive(false);

    Node& ok = UiKit::TextButton(window, "OK",
                                 RectTransform::At({0.5f, 0.0f}, {0.0f, 1392.0f}, {360.0f, 108.0f}),
                                 "Got it", UiKit::ButtonKind::Green);
    window.SetActive(false);

    auto& discovery = holder.AddComponent<DiscoverySystem>();
    discovery.order = StartupOrderOf("DiscoverySystem");
    discovery.DiscoveredPotionMenu = &window;
    discovery.QuestionMark = Picture{"ui/question.svg"};
    discovery.audioManager = ctx.audioManager;
    discovery.inventory = ctx.inventory;
    discovery.potioneInventory = ctx.potioneInventory;
    discovery.progress = ctx.brew;
    discovery.tutorial = ctx.tutorialLink;
    discovery.RevealedNote = &revealed;
    discovery.NothingLeftNote = &nothing;
    discovery.IngredientName = &LabelOf(ingredientName);
    close.GetComponent<Button>()->AddListener([&discovery] { discovery.CloseDiscoveryMenu(); });
    ok.GetComponent<Button>()->AddListener([&discovery] { discovery.CloseDiscoveryMenu(); });
    ctx.discovery = &discovery;
}

// One row of the book: the potion's picture (or, for a potion that is itself an ingredient,
// the same picture on a plate), its name, and its ingredient slots with "+" between them.
void RecipeRow(Node& content) {
    Node& row = content.AddChild("Template");
    row.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, 0.0f}, {888.0f, 210.0f});
    auto& background = row.AddComponent<Image>();
    background.picture = Picture{"ui/recipe_row.svg"};
    background.slice = 40.0f;
    background.sliceSource = 40.0f / 256.0f;

    UiKit::Picture(row, "Picture", RectTransform::At({0.0f, 0.5f}, {22.0f, 0.0f}, {160.0f, 160.0f}),
                   "");
    // A potion that goes into other recipes stands on the dish it would take among the
    // cauldron's plates.
    Node& onPlate = UiKit::Picture(
        row, "ItemPicture", RectTransform::At({0.0f, 0.0f}, {37.0f, 6.0f}, {130.0f, 130.0f}), "");
    // The dish's lip (27 of its 60) meets the bottle's base (242 of its 256).
    Node& dish = UiKit::Picture(onPlate, "Dish",
                                RectTransform::At({0.5f, 0.0f}, {0.0f, 98.0f}, {150.0f, 56.0f}),
                                "ui/ingredient_dish.svg");
    dish.GetComponent<Image>()->aspect = 160.0f / 60.0f;
    onPlate.SetActive(false);

    Node& name =
        UiKit::Text(row, "Name", RectTransform::At({0.0f, 0.0f}, {206.0f, 18.0f}, {660.0f, 64.0f}),
                    "", 48.0f, UiKit::kInk, TextAlignment::Left);
    LabelOf(name).bold = true;
    LabelOf(name).wrap = false;

    constexpr float kTop = 92.0f;
    constexpr float kSize = 100.0f;
    constexpr float kLeadWidth = 44.0f;
    auto piece = [&row](const std::string& n, float x, float width, bool slot) {
        Node& node = row.AddChild(n);
        node.rect = RectTransform::At({0.0f, 0.0f}, {x, kTop}, {width, kSize});
        if (slot) {
            node.AddComponent<Image>().preserveAspect = true;
        } else {
            auto& label = node.AddComponent<Label>();
            label.text = "+";
            label.fontSize = 64.0f;
            label.bold = true;
            label.wrap = false;
            label.color = UiKit::kInk;
        }
        return &node;
    };
    float x = 206.0f;
    Node* first = piece("Slot1", x, kSize, true);
    x += kSize;
    // The "+" between the first two slots is always there, so it belongs to the first slot.
    Node& plus = UiKit::Text(
        *first, "Plus", RectTransform::At({1.0f, 0.5f}, {kLeadWidth, 0.0f}, {kLeadWidth, kSize}),
        "+", 64.0f);
    LabelOf(plus).bold = true;
    LabelOf(plus).wrap = false;
    x += kLeadWidth;
    piece("Slot2", x, kSize, true);
    x += kSize;
    piece("Lead3", x, kLeadWidth, false)->SetActive(false);
    x += kLeadWidth;
    piece("Slot3", x, kSize, true)->SetActive(false);
    x += kSize;
    piece("Lead4", x, kLeadWidth, false)->SetActive(false);
    x += kLeadWidth;
    piece("Slot4", x, kSize, true)->SetActive(false);
}

void RecipeBook(SceneContext& ctx) {
    Node& holder = ctx.canvas->AddChild("RecipeBook");
    holder.rect = RectTransform::Stretch();
    Node& window = holder.AddChild("Window");
    window.rect = RectTransform::Stretch();
    UiKit::Dimmer(window, "Dim");
    Node& panel = window.AddChild("Panel");
    panel.rect = RectTransform::At({0.0f, 0.0f}, {30.0f, 300.0f}, {1020.0f, 1360.0f});
    auto& cover = panel.AddComponent<Image>();
    cover.picture = Picture{"ui/book_panel.svg"};
    cover.slice = 72.0f;
    cover.sliceSource = 64.0f / 256.0f;
    cover.raycastTarget = true;
    Node& title = UiKit::Text(panel, "Title",
                              RectTransform::At({0.0f, 0.0f}, {70.0f, 50.0f}, {760.0f, 72.0f}),
                              "Recipe book", UiKit::kTitleText, UiKit::kInk, TextAlignment::Left);
    LabelOf(title).bold = true;
    Node& close = UiKit::CloseButton(panel);
    UiKit::Text(panel, "HowTo", RectTransform::At({0.0f, 0.0f}, {70.0f, 124.0f}, {860.0f, 48.0f}),
                "? marks an ingredient still to find.", UiKit::kBodyText, UiKit::kInk,
                TextAlignment::Left);
    Node& hint = UiKit::Text(panel, "Empty",
                             RectTransform::At({0.5f, 0.0f}, {0.0f, 300.0f}, {820.0f, 300.0f}),
                             "No recipes yet.\nBrew a potion, or learn an ingredient from a "
                             "brew that fails.",
                             UiKit::kBodyText + 4.0f);
    Node& list =
        UiKit::List(panel, "List", RectTransform::Stretch(56.0f, 190.0f, 56.0f, 64.0f), false);
    Node& content = *list.Find("Content");
    RecipeRow(content);
    window.SetActive(false);

    Node& button = Medallion(*ctx.menuBar, "Recipes", 3, "ui/recipe_book.svg", "Recipes");

    auto& book = holder.AddComponent<PotionRecipes_UI>();
    book.order = StartupOrderOf("PotionRecipes_UI");
    book.InventoryScrollView = &content;
    book.QuestionMark = Picture{"ui/question.svg"};
    book.RecipeUI = &window;
    book.audioManager = ctx.audioManager;
    book.potioneInventory = ctx.potioneInventory;
    book.tutorial = ctx.tutorialLink;
    book.EmptyHint = &hint;
    book.paleNameRim = kOutline;
    button.GetComponent<Button>()->AddListener([&book] { book.OnPotionRecipiesOpen(); });
    close.GetComponent<Button>()->AddListener([&book] { book.CloseRecipes(); });
    ctx.recipeBook = &book;
}

}  // namespace

void ProgressionSceneBuilder::BuildAchievements(SceneContext& ctx) {
    Node* glow = nullptr;
    Node* book = ctx.menuBar != nullptr ? &BookButton(*ctx.menuBar, glow) : nullptr;

    // The page and the pop-up come from data/scene/achievements_book.json, listed after the
    // panels' files so that they lie over them.
    const SceneLookup nodes(ctx.scene->Root());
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
    ui.itemInventory = ctx.uiInventory;
    ui.AchivementsHolder = &window;
    ui.RewardMenu = &reward;
    if (ctx.content != nullptr)
        ui.Achivements = ctx.content->Achivements();
    ui.AchivementScrollView = &content;
    ui.TakeBookAnim = ctx.alchemistAnimator;
    ui.BookGlow = glow;
    ui.audioManager = ctx.audioManager;
    ui.tutorial = ctx.tutorialLink;
    if (book != nullptr)
        book->GetComponent<Button>()->AddListener([&ui] { ui.OpenAchivements_Start(); });
    SceneLookup::Get<Button>(window, "Panel/Close").AddListener([&ui] { ui.CloseAchivements(); });
    SceneLookup::Get<Button>(reward, "Backdrop/Panel/OK").AddListener([&ui] {
        ui.CloseRewardMenu();
    });
    if (ctx.alchemistAnim != nullptr)
        ctx.alchemistAnim->achivements = &ui;
    ctx.achivements = &ui;
}

void ProgressionSceneBuilder::BuildDiscoveryAndRecipes(SceneContext& ctx) {
    RecipeBook(ctx);
    // The discovery window opens at the end of a brew, over whatever else is open.
    DiscoveryWindow(ctx);
}

void ProgressionSceneBuilder::ConnectSaves(const SceneContext& ctx,
                                           const std::function<void()>& saveGame) {
    if (ctx.discovery != nullptr)
        ctx.discovery->saveLoadManager.SetHandler(saveGame);
}

}  // namespace cauldron
