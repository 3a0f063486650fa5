#include "scene/ProgressionSceneBuilder.h"

#include <string>

#include "brewing/AlchemistAnim.h"
#include "content/GameContent.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "progression/Achivements_UI.h"
#include "scene/PotionGridLayout.h"
#include "scene/SceneContext.h"
#include "scene/UiKit.h"

namespace cauldron {

namespace {

// Canvas places, 1080x1920 with y down.
constexpr int kBookSlot = 4;  // the last of the menu bar's five medallions
constexpr float kMedallion = 130.0f;
constexpr float kMedallionGap = 20.0f;
constexpr float kBookX = 24.0f + kBookSlot * (kMedallion + kMedallionGap);
constexpr float kPageX = 40.0f;
constexpr float kPageTop = 260.0f;
constexpr Vector2 kPage{1000.0f, 1420.0f};
constexpr float kRowWidth = 888.0f;
// A row: the title line above the potions, the reward strip below them.
constexpr float kRowTop = 104.0f;
constexpr float kRowBottom = 150.0f;
constexpr Vector2 kCell{270.0f, 236.0f};
constexpr float kCellGap = 16.0f;
constexpr float kGridInset = 20.0f;
// Pictures of recipes not known yet: a dark shape the player can still tell apart.
constexpr Color kUnknown{0.18f, 0.13f, 0.10f, 0.82f};
const Color kOutline{0.165f, 0.102f, 0.063f, 1.0f};

Label& LabelOf(Node& node) {
    return *node.GetComponent<Label>();
}

Image& Sliced(Node& node, const char* picture, float slice, float sourceShare) {
    auto& image = node.AddComponent<Image>();
    image.picture = Picture{picture};
    image.slice = slice;
    image.sliceSource = sourceShare;
    return image;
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

// One collection's row; Achivements_UI reaches its parts by child position.
void RowTemplate(Node& content) {
    Node& row = content.AddChild("Template");
    row.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, 0.0f}, {kRowWidth, kRowTop + kRowBottom});
    // 0: the parchment slot behind the row.
    Sliced(row.AddChild("Backing"), "ui/row.svg", 32.0f, 32.0f / 128.0f).color = Color::White();
    row.Child(0)->rect = RectTransform::Stretch();
    // 1: the seal of the collection.
    UiKit::Picture(row, "Seal", RectTransform::At({0.0f, 0.0f}, {14.0f, 10.0f}, {90.0f, 90.0f}),
                   "ui/achievement_seal.svg");
    // 2: the title, and at its child 0 the progress beside it.
    Node& title =
        UiKit::Text(row, "Title", RectTransform::At({0.0f, 0.0f}, {114.0f, 20.0f}, {560.0f, 64.0f}),
                    "", 46.0f, UiKit::kInk, TextAlignment::Left);
    LabelOf(title).bold = true;
    LabelOf(title).wrap = false;
    Node& progress = UiKit::Text(title, "Progress",
                                 RectTransform::At({1.0f, 0.5f}, {0.0f, 0.0f}, {200.0f, 64.0f}), "",
                                 44.0f, UiKit::kInk, TextAlignment::Right);
    progress.rect.pivot = {0.0f, 0.5f};
    LabelOf(progress).bold = true;
    // 3 -> 0 -> 0: the potion entries, wrapped in lines; child 0 of it the entry template.
    Node& potions = row.AddChild("Potions");
    potions.rect = RectTransform::Stretch(kGridInset, kRowTop, kGridInset, kRowBottom);
    Node& view = potions.AddChild("View");
    view.rect = RectTransform::Stretch();
    Node& container = view.AddChild("Content");
    container.rect = RectTransform::Stretch();
    auto& grid = container.AddComponent<PotionGridLayout>();
    grid.cell = kCell;
    grid.spacing = kCellGap;
    grid.width = kRowWidth - 2.0f * kGridInset;
    grid.rowBase = kRowTop + kRowBottom;
    grid.rowLevels = 3;
    Node& entry = container.AddChild("Entry");
    entry.rect = RectTransform::At({0.0f, 0.0f}, {0.0f, 0.0f}, kCell);
    Node& plinth = UiKit::Picture(entry, "Plinth",
                                  RectTransform::At({0.5f, 0.0f}, {0.0f, 96.0f}, {170.0f, 48.0f}),
                                  "ui/achievement_plinth.svg");
    plinth.GetComponent<Image>()->preserveAspect = false;
    Node& picture = UiKit::Picture(entry, "Picture",
                                   RectTransform::At({0.5f, 0.0f}, {0.0f, 0.0f}, {132.0f, 132.0f}),
                                   "", kUnknown);
    Node& name = UiKit::Text(picture, "Name",
                             RectTransform::At({0.5f, 1.0f}, {0.0f, 4.0f}, {kCell.x, 96.0f}), "",
                             36.0f, UiKit::kInk, TextAlignment::Center);
    name.rect.pivot = {0.5f, 0.0f};
    // 4: the reward area, hidden until the collection is complete; its child 1 takes the reward
    // and covers child 0, the note left once it is taken.
    Node& area = row.AddChild("Reward");
    area.rect = RectTransform::At({1.0f, 1.0f}, {-20.0f, -18.0f}, {360.0f, 112.0f});
    Node& taken = area.AddChild("Taken");
    taken.rect = RectTransform::Stretch();
    UiKit::Picture(taken, "Tick", RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f}),
                   "ui/check.svg");
    LabelOf(UiKit::Text(taken, "Label", RectTransform::Stretch(92.0f, 0.0f, 0.0f, 0.0f),
                        "Reward taken", 40.0f, UiKit::kInk, TextAlignment::Left))
        .bold = true;
    Node& take = UiKit::TextButton(area, "Take", RectTransform::Stretch(), "Take reward",
                                   UiKit::ButtonKind::Green);
    take.SetActive(false);
    area.SetActive(false);
    // 5: what the reward pays.
    UiKit::Text(row, "Pays", RectTransform::At({0.0f, 1.0f}, {28.0f, -18.0f}, {480.0f, 112.0f}), "",
                36.0f, UiKit::kInk, TextAlignment::Left);
}

// The pop-up that shows a reward just taken.
Node& RewardPopup(Node& canvas, Node*& ok) {
    Node& menu = canvas.AddChild("AchievementReward");
    menu.rect = RectTransform::Stretch();
    // 0: the dimmed scene and the panel with its heading and button.
    Node& backdrop = menu.AddChild("Backdrop");
    backdrop.rect = RectTransform::Stretch();
    UiKit::Dimmer(backdrop, "Dim");
    Node& panel = UiKit::Panel(backdrop, "Panel",
                               RectTransform::At({0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 760.0f}));
    LabelOf(UiKit::Text(panel, "Title",
                        RectTransform::At({0.5f, 0.0f}, {0.0f, 60.0f}, {700.0f, 80.0f}),
                        "Collection complete!", UiKit::kTitleText))
        .bold = true;
    ok = &UiKit::TextButton(panel, "OK",
                            RectTransform::At({0.5f, 1.0f}, {0.0f, -60.0f}, {340.0f, 120.0f}),
                            "Collect", UiKit::ButtonKind::Green);
    // 1 and 2: the coins and the boil parts, each a number (child 0) beside its picture.
    auto amount = [&menu](const std::string& name, float y, const char* icon) {
        Node& line = menu.AddChild(name);
        line.rect = RectTransform::At({0.5f, 0.5f}, {0.0f, y}, {480.0f, 120.0f});
        Label& number =
            LabelOf(UiKit::Text(line, "Amount", RectTransform::Stretch(150.0f, 0.0f, 0.0f, 0.0f),
                                "0", 72.0f, UiKit::kInk, TextAlignment::Left));
        number.bold = true;
        number.wrap = false;
        UiKit::Picture(line, "Icon",
                       RectTransform::At({0.0f, 0.5f}, {10.0f, 0.0f}, {110.0f, 110.0f}), icon);
    };
    amount("Coins", -170.0f, "ui/coin.svg");
    amount("BoilParts", -30.0f, "ui/boil_part.svg");
    // 3: the ingredients given, by name.
    Node& items = menu.AddChild("Items");
    items.rect = RectTransform::At({0.5f, 0.5f}, {0.0f, 110.0f}, {700.0f, 120.0f});
    UiKit::Text(items, "Names", RectTransform::Stretch(), "", 36.0f);
    menu.SetActive(false);
    return menu;
}

}  // namespace

void ProgressionSceneBuilder::BuildAchievements(SceneContext& ctx) {
    Node* glow = nullptr;
    Node* book = ctx.menuBar != nullptr ? &BookButton(*ctx.menuBar, glow) : nullptr;

    Node& holder = ctx.canvas->AddChild("Achievements");
    holder.rect = RectTransform::Stretch();
    Node& window = holder.AddChild("Window");
    window.rect = RectTransform::Stretch();
    UiKit::Dimmer(window, "Dim");
    Node& page = window.AddChild("Panel");
    page.rect = RectTransform::At({0.0f, 0.0f}, {kPageX, kPageTop}, kPage);
    Sliced(page, "ui/book_page.svg", 72.0f, 64.0f / 256.0f).raycastTarget = true;
    Node& heading =
        UiKit::Text(page, "Title", RectTransform::At({0.0f, 0.0f}, {70.0f, 52.0f}, {800.0f, 72.0f}),
                    "Achievements", UiKit::kTitleText, UiKit::kInk, TextAlignment::Left);
    LabelOf(heading).bold = true;
    UiKit::Text(page, "HowTo", RectTransform::At({0.0f, 0.0f}, {72.0f, 128.0f}, {860.0f, 48.0f}),
                "Brew all potions of a collection for its reward.", 36.0f, UiKit::kInk,
                TextAlignment::Left);
    Node& close = UiKit::CloseButton(page);
    Node& list =
        UiKit::List(page, "List", RectTransform::Stretch(56.0f, 190.0f, 56.0f, 64.0f), false);
    Node& content = *list.Find("Content");
    RowTemplate(content);
    window.SetActive(false);

    Node* ok = nullptr;
    Node& reward = RewardPopup(*ctx.canvas, ok);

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
    close.GetComponent<Button>()->AddListener([&ui] { ui.CloseAchivements(); });
    ok->GetComponent<Button>()->AddListener([&ui] { ui.CloseRewardMenu(); });
    if (ctx.alchemistAnim != nullptr)
        ctx.alchemistAnim->achivements = &ui;
    ctx.achivements = &ui;
}

}  // namespace cauldron
