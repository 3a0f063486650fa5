#include "scene/QuestsSceneBuilder.h"

#include <memory>
#include <vector>

#include "content/GameContent.h"
#include "persistence/CharactersSaveList.h"
#include "persistence/SaveLoadManager.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "quests/CharacterScrollSelect.h"
#include "quests/Knight.h"
#include "quests/Mage.h"
#include "quests/Necromancer.h"
#include "quests/Warrior.h"
#include "quests/Zombie.h"
#include "scene/SceneContext.h"
#include "scene/StartupOrder.h"
#include "scene/UiKit.h"

namespace cauldron {

namespace {

// Canvas places, 1080x1920 with y down.
constexpr float kMedallion = 130.0f;
constexpr float kMedallionGap = 20.0f;
constexpr int kQuestsSlot = 2;
constexpr Vector2 kPanelAt{30.0f, 240.0f};
constexpr Vector2 kPanelSize{1020.0f, 1450.0f};
constexpr float kRosterTop = 128.0f;
constexpr float kRosterHeight = 176.0f;
constexpr float kRowSize = 150.0f;
constexpr float kViewTop = 320.0f;
constexpr Vector2 kPortraitSize{420.0f, 560.0f};
constexpr float kPortraitAspect = 480.0f / 640.0f;
constexpr float kSideX = 440.0f;
constexpr float kSideWidth = 460.0f;
constexpr Vector2 kInfoPanelSize{920.0f, 570.0f};
constexpr float kDialogueTop = 580.0f;
constexpr float kDialogueHeight = 330.0f;
constexpr float kSlotIcon = 132.0f;

const Color kOutline{0.165f, 0.102f, 0.063f, 1.0f};

Label& LabelOf(Node& node) {
    return *node.GetComponent<Label>();
}

// A transparent button over the whole of its parent: the parent is what the player taps.
Node& TapArea(Node& parent, const std::string& name) {
    Node& node = parent.AddChild(name);
    node.rect = RectTransform::Stretch();
    node.AddComponent<Button>();
    return node;
}

Image& SlotBackground(Node& node) {
    auto& image = node.AddComponent<Image>();
    image.picture = Picture{"ui/row.svg"};
    image.slice = 32.0f;
    image.sliceSource = 32.0f / 128.0f;
    return image;
}

Node& Bold(Node& node) {
    LabelOf(node).bold = true;
    return node;
}

Node& QuestsMedallion(Node& bar) {
    const float x = 24.0f + static_cast<float>(kQuestsSlot) * (kMedallion + kMedallionGap);
    Node& button = UiKit::IconButton(
        bar, "Quests", RectTransform::At({0.0f, 0.0f}, {x, 0.0f}, {kMedallion, kMedallion}),
        "ui/quests.svg");
    Node& caption = UiKit::Text(
        button, "Caption",
        RectTransform::At({0.5f, 1.0f}, {0.0f, 42.0f}, {kMedallion + kMedallionGap, 44.0f}),
        "Quests", 36.0f, UiKit::kLight, TextAlignment::Center);
    LabelOf(caption).bold = true;
    LabelOf(caption).wrap = false;
    LabelOf(caption).outline = kOutline;
    return button;
}

// A potion or ingredient picture on a sunk slot with its name under it; the picture is the
// node's own image and the name label its child 0.
Node& NamedSlot(Node& parent, const std::string& name, Vector2 position) {
    Node& slot = parent.AddChild(name);
    slot.rect = RectTransform::At({0.5f, 0.0f}, position, {kSlotIcon * 1.4f, kSlotIcon * 1.4f});
    auto& image = slot.AddComponent<Image>();
    image.preserveAspect = true;
    UiKit::Text(slot, "Name", RectTransform::At({0.5f, 1.0f}, {0.0f, 64.0f}, {400.0f, 100.0f}), "",
                38.0f);
    return slot;
}

Node& InfoPanel(Node& view, const std::string& name, const std::string& heading) {
    Node& panel =
        UiKit::Panel(view, name, RectTransform::At({0.0f, 0.0f}, {0.0f, 0.0f}, kInfoPanelSize));
    Bold(UiKit::Text(panel, "Heading",
                     RectTransform::At({0.5f, 0.0f}, {0.0f, 50.0f}, {700.0f, 70.0f}), heading,
                     UiKit::kTitleText));
    return panel;
}

Node& PanelClose(Node& panel) {
    return UiKit::IconButton(panel, "Close",
                             RectTransform::At({1.0f, 0.0f}, {-30.0f, 30.0f}, {112.0f, 112.0f}),
                             "ui/close.svg");
}

Node& RequirementPanel(Node& view) {
    Node& panel = InfoPanel(view, "Requirement", "Bring me");
    Node& one = panel.AddChild("One");
    one.rect = RectTransform::Stretch(0.0f, 140.0f, 0.0f, 0.0f);
    Node& potion = NamedSlot(one, "Potion", {0.0f, 20.0f});
    UiKit::Picture(potion, "Badge", RectTransform::At({1.0f, 1.0f}, {10.0f, 10.0f}, {84.0f, 84.0f}),
                   "");
    Node& two = panel.AddChild("Two");
    two.rect = RectTransform::Stretch(0.0f, 140.0f, 0.0f, 0.0f);
    for (const auto& [slotName, x] : {std::pair{"First", -220.0f}, std::pair{"Second", 220.0f}}) {
        Node& slot = NamedSlot(two, slotName, {x, 20.0f});
        UiKit::Picture(slot, "Badge",
                       RectTransform::At({1.0f, 1.0f}, {10.0f, 10.0f}, {84.0f, 84.0f}), "");
    }
    two.SetActive(false);
    PanelClose(panel);
    panel.SetActive(false);
    return panel;
}

Node& Amount(Node& parent, const std::string& name, float y, const std::string& icon) {
    Node& line = parent.AddChild(name);
    line.rect = RectTransform::At({0.0f, 0.0f}, {500.0f, y}, {360.0f, 100.0f});
    Node& amount =
        Bold(UiKit::Text(line, "Amount", RectTransform::Stretch(110.0f, 0.0f, 0.0f, 0.0f), "0",
                         60.0f, UiKit::kInk, TextAlignment::Left));
    LabelOf(amount).wrap = false;
    UiKit::Picture(line, "Icon", RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {92.0f, 92.0f}),
                   icon);
    return line;
}

Node& RewardPanel(Node& view) {
    Node& panel = InfoPanel(view, "Reward", "You will get");
    Node& item = NamedSlot(panel, "Item", {-200.0f, 160.0f});
    item.rect.anchorMin = item.rect.anchorMax = {0.5f, 0.0f};
    Amount(panel, "Coins", 170.0f, "ui/coin.svg");
    Amount(panel, "BoilParts", 300.0f, "ui/boil_part.svg");
    PanelClose(panel);
    panel.SetActive(false);
    return panel;
}

Node& RecipePanel(Node& view) {
    Node& panel = InfoPanel(view, "Recipe", "How to brew it");
    Bold(UiKit::Text(panel, "PotionName",
                     RectTransform::At({0.5f, 0.0f}, {0.0f, 140.0f}, {800.0f, 70.0f}), "", 48.0f));
    Node& row = panel.AddChild("Row");
    row.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, 250.0f}, {5.0f * 150.0f, 150.0f});
    auto& layout = row.AddComponent<LayoutGroup>();
    layout.spacing = 12.0f;
    layout.padding = 0.0f;
    layout.fitContent = true;
    for (const char* slotName : {"Potion", "First", "Second", "Third", "Forth"}) {
        Node& slot = row.AddChild(slotName);
        slot.rect = RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {138.0f, 138.0f});
        auto& image = slot.AddComponent<Image>();
        image.preserveAspect = true;
    }
    UiKit::Text(panel, "HowTo", RectTransform::At({0.5f, 1.0f}, {0.0f, -40.0f}, {820.0f, 100.0f}),
                "Lay these on the cauldron plates.", UiKit::kBodyText);
    PanelClose(panel);
    panel.SetActive(false);
    return panel;
}

template <typename Giver>
TaskManager& AddGiver(Node& node) {
    return node.AddComponent<Giver>();
}

TaskManager& AddQuestGiver(Node& node, const std::string& kind) {
    if (kind == "Knight")
        return AddGiver<Knight>(node);
    if (kind == "Mage")
        return AddGiver<Mage>(node);
    if (kind == "Necromancer")
        return AddGiver<Necromancer>(node);
    if (kind == "Warrior")
        return AddGiver<Warrior>(node);
    return AddGiver<Zombie>(node);
}

// One character's view inside the quest panel, and the quest giver that plays it.
TaskManager& CharacterView(SceneContext& ctx, Node& views, Node& givers,
                           const QuestGiverContent& authored) {
    Character& character = *authored.character;
    Node& view = views.AddChild(character.CharacterName);
    view.rect = RectTransform::Stretch();

    Node& portrait = view.AddChild("Portrait");
    portrait.rect = RectTransform::At({0.0f, 0.0f}, {0.0f, 0.0f}, kPortraitSize);
    auto& picture = portrait.AddComponent<Image>();
    picture.picture = character.CharacterIcon;
    picture.preserveAspect = true;
    picture.aspect = kPortraitAspect;

    Node& title = Bold(UiKit::Text(
        view, "TaskName", RectTransform::At({0.0f, 0.0f}, {kSideX, 0.0f}, {kSideWidth, 150.0f}), "",
        48.0f, UiKit::kInk, TextAlignment::Left));
    Node& taskButton = UiKit::TextButton(
        view, "Task", RectTransform::At({0.0f, 0.0f}, {kSideX, 160.0f}, {kSideWidth, 116.0f}),
        "What I need");
    Node& rewardButton = UiKit::TextButton(
        view, "RewardButton",
        RectTransform::At({0.0f, 0.0f}, {kSideX, 296.0f}, {kSideWidth, 116.0f}), "Reward");
    Node& recipeButton = UiKit::TextButton(
        view, "RecipeButton",
        RectTransform::At({0.0f, 0.0f}, {kSideX, 432.0f}, {kSideWidth, 116.0f}), "Recipe");

    Node& reload = view.AddChild("Reload");
    reload.rect = RectTransform::At({0.0f, 0.0f}, {kSideX, 170.0f}, {kSideWidth, 360.0f});
    UiKit::Panel(reload, "Backing", RectTransform::Stretch());
    UiKit::Text(reload, "Caption", RectTransform::At({0.5f, 0.0f}, {0.0f, 60.0f}, {380.0f, 100.0f}),
                "Next visit in", UiKit::kBodyText);
    Node& countdown = Bold(
        UiKit::Text(reload, "Countdown",
                    RectTransform::At({0.5f, 0.0f}, {0.0f, 170.0f}, {380.0f, 110.0f}), "", 80.0f));
    LabelOf(countdown).wrap = false;
    reload.SetActive(false);

    Node& dialogue = view.AddChild("Dialogue");
    dialogue.rect =
        RectTransform::At({0.0f, 0.0f}, {0.0f, kDialogueTop}, {kInfoPanelSize.x, kDialogueHeight});
    auto& box = dialogue.AddComponent<Image>();
    box.picture = Picture{"ui/dialogue_box.svg"};
    box.slice = 64.0f;
    box.sliceSource = 48.0f / 256.0f;
    Node& text = UiKit::Text(dialogue, "Text", RectTransform::Stretch(56.0f, 44.0f, 56.0f, 64.0f),
                             "", 40.0f, UiKit::kInk, TextAlignment::TopLeft);
    UiKit::Text(dialogue, "Hint",
                RectTransform::At({1.0f, 1.0f}, {-50.0f, -14.0f}, {400.0f, 50.0f}), "tap to go on",
                36.0f, Color{0.42f, 0.3f, 0.2f, 1.0f}, TextAlignment::Right);
    Node& dialogueButton = TapArea(dialogue, "Button");

    Node& complete = UiKit::TextButton(
        view, "Complete",
        RectTransform::At({0.0f, 0.0f}, {0.0f, kDialogueTop + kDialogueHeight + 20.0f},
                          {kInfoPanelSize.x, 120.0f}),
        "Hand over the potions", UiKit::ButtonKind::Green);
    complete.SetActive(false);

    Node& requirement = RequirementPanel(view);
    Node& reward = RewardPanel(view);
    Node& recipe = RecipePanel(view);
    view.SetActive(false);

    Node& node = givers.AddChild(character.CharacterName);
    auto& voice = node.AddComponent<AudioSource>();
    voice.clip = authored.typingClip;
    voice.pitch = authored.typingPitch;
    voice.volume = authored.typingVolume;
    voice.loop = true;
    TaskManager& giver = AddQuestGiver(node, authored.kind);
    giver.order = StartupOrderOf("TaskManager");
    giver.audioManager = ctx.audioManager;
    giver.potionInventory = ctx.uiPotionInventory;
    giver.itemInventory = ctx.uiInventory;
    giver.character = &character;
    giver.characterUI = &view;
    giver.characterDialogueInTasks = authored.characterDialogueInTasks;
    giver.characterTasks = authored.characterTasks;
    giver.lastDialogue = authored.lastDialogue;
    giver.lastTask = authored.lastTask;
    giver.textTypeSpeed = authored.textTypeSpeed;
    giver.dialogueText = &LabelOf(text);
    giver.buttonToCompleteTask = &complete;
    giver.buttonDiologue = &dialogueButton;
    giver.RewardButton = &rewardButton;
    giver.TaskButton = &taskButton;
    giver.RecipeButton = &recipeButton;
    giver.RewardUI = &reward;
    giver.RequirementUI = &requirement;
    giver.RecipeUI = &recipe;
    giver.CompleteUI = &reload;
    giver.DiologueUI = &dialogue;
    giver.HoursReloadTask = &LabelOf(countdown);
    giver.CharacterSpriteAnim = &portrait;
    giver.TaskName = &LabelOf(title);
    giver.qualityRank = {Picture{"ui/quality_1.svg"}, Picture{"ui/quality_2.svg"},
                         Picture{"ui/quality_3.svg"}, Picture{"ui/quality_4.svg"}};
    TaskManager* g = &giver;
    requirement.Find("Close")->GetComponent<Button>()->AddListener([g] { g->CloseRequirement(); });
    reward.Find("Close")->GetComponent<Button>()->AddListener([g] { g->CloseReward(); });
    recipe.Find("Close")->GetComponent<Button>()->AddListener([g] { g->CloseRecipe(); });
    return giver;
}

}  // namespace

void QuestsSceneBuilder::Build(SceneContext& ctx) {
    Node& holder = ctx.canvas->AddChild("Quests");
    holder.rect = RectTransform::Stretch();
    Node& window = holder.AddChild("Window");
    window.rect = RectTransform::Stretch();
    UiKit::Dimmer(window, "Dim");
    Node& panel =
        UiKit::Panel(window, "Panel", RectTransform::At({0.0f, 0.0f}, kPanelAt, kPanelSize));
    Bold(UiKit::Text(panel, "Title",
                     RectTransform::At({0.0f, 0.0f}, {60.0f, 40.0f}, {700.0f, 72.0f}), "Visitors",
                     UiKit::kTitleText, UiKit::kInk, TextAlignment::Left));
    Node& close = UiKit::CloseButton(panel);

    Node& list = UiKit::List(
        panel, "Roster",
        RectTransform::At({0.5f, 0.0f}, {0.0f, kRosterTop}, {kPanelSize.x - 100.0f, kRosterHeight}),
        true);
    Node& content = *list.Find("Content");
    Node& row = content.AddChild("Template");
    row.rect = RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {kRowSize, kRowSize});
    SlotBackground(row);
    Node& portrait =
        UiKit::Picture(row, "Portrait", RectTransform::Stretch(8.0f, 6.0f, 8.0f, 0.0f), "");
    portrait.GetComponent<Image>()->aspect = kPortraitAspect;
    TapArea(row, "Button");

    Node& views = panel.AddChild("Views");
    views.rect = RectTransform::Stretch(50.0f, kViewTop, 50.0f, 40.0f);
    Node& givers = ctx.systems->AddChild("QuestGivers");

    auto& roster = holder.AddComponent<CharacterScrollSelect>();
    roster.order = StartupOrderOf("CharacterScrollSelect");
    roster.audioManager = ctx.audioManager;
    roster.InventoryScrollView = &content;
    roster.wholeTaskUI = &window;
    roster.tutorial = ctx.tutorialLink;
    if (ctx.content != nullptr) {
        roster.allCharacters = ctx.content->Characters();
        for (const QuestGiverContent& authored : ctx.content->QuestGivers()) {
            TaskManager& giver = CharacterView(ctx, views, givers, authored);
            giver.characterScroll = &roster;
            ctx.questGivers.push_back(&giver);
        }
    }
    window.SetActive(false);

    if (ctx.menuBar != nullptr) {
        QuestsMedallion(*ctx.menuBar).GetComponent<Button>()->AddListener([&roster] {
            roster.OpenTaskUI();
        });
    }
    close.GetComponent<Button>()->AddListener([&roster] { roster.CloseTaskUI(); });
    ctx.characterScroll = &roster;
}

void QuestsSceneBuilder::ConnectSaves(const SceneContext& ctx, SaveLoadManager& manager,
                                      const std::function<void()>& saveGame) {
    if (ctx.characterScroll == nullptr)
        return;
    CharacterScrollSelect& roster = *ctx.characterScroll;
    roster.saveLoadManager.SetHandler(saveGame);
    auto list = std::make_shared<CharactersSaveList<std::vector<Character*>>>(roster.allCharacters);
    list->log = [&manager](const std::string& line) { manager.GetPlatform().log.Log(line); };
    manager.charactersSave = list;
    for (TaskManager* giver : ctx.questGivers) {
        giver->saveLoadManager.SetHandler(saveGame);
        if (auto* zombie = dynamic_cast<Zombie*>(giver)) {
            zombie->loadGame = [&manager](const std::string& word) { manager.LoadGame(word); };
        }
    }
}

}  // namespace cauldron
