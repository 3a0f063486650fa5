/*
 * Turns the quest nodes from the scene data into a working quest panel. Build checks the view
 * template once, then gives each authored character a copy of it and a quest giver on a separate
 * node, whose pointers are filled from that copy. The roster and the givers go into the context,
 * where ConnectSaves finds them afterwards, so Build must run first. A part that is missing or out
 * of place throws SceneWiringError while the scene is being built, before a player can open the
 * panel.
 */
#include "scene/QuestsSceneBuilder.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "persistence/CharactersSaveList.h"
#include "persistence/SaveLoadManager.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "quests/CharacterScrollSelect.h"
#include "quests/Knight.h"
#include "quests/Mage.h"
#include "quests/Necromancer.h"
#include "quests/Warrior.h"
#include "quests/Zombie.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "scene/StartupOrder.h"

namespace cauldron {

namespace {

// The nodes data/scene/quests.json makes.
constexpr const char* kHolder = "Canvas/Quests";
constexpr const char* kPanel = "Canvas/Quests/Window/Panel";

// The quest givers with a class of their own, by kind; every other kind is the base's.
template <typename T>
TaskManager& Add(Node& node) {
    return node.AddComponent<T>();
}
// The kind arrives as text at run time, but AddComponent needs its type at compile time. Each
// entry therefore points to one instance of Add, and all of them share a signature because they
// return the base class. A new kind with its own class needs a row here.
constexpr std::pair<std::string_view, TaskManager& (*)(Node&)> kQuestGivers[] = {
    {"Knight", &Add<Knight>},   {"Mage", &Add<Mage>},     {"Necromancer", &Add<Necromancer>},
    {"Warrior", &Add<Warrior>}, {"Zombie", &Add<Zombie>},
};

// The match is exact, including case: "Mage" adds a Mage, while "mage" falls through to a plain
// TaskManager without an error. ConnectSaves later recognises the Zombie by its class, so that
// kind must match its row for the loading hook to be set.
TaskManager& AddQuestGiver(Node& node, const std::string& kind) {
    for (const auto& [name, add] : kQuestGivers) {
        if (name == kind)
            return add(node);
    }
    return node.AddComponent<TaskManager>();
}

// Each check compares addresses: the child at a position must be the very node that its name leads
// to. Below throws by itself when the name is missing, so the messages here are for parts that
// exist in the wrong place.
void CheckPanelParts(const Node& view) {
    // The children the quest giver reaches by position: the requirement panel's one- and
    // two-potion layouts (each potion with its name, badge and quality words), the reward's
    // ingredients, coins and boil parts, the recipe's name and row.
    const Node& requirement = SceneLookup::Below(view, "Requirement");
    // If the data swapped the two layouts, Child(1) would be "Two", its address would differ from
    // that of "One", and the build would stop here. Child 0 is left unchecked.
    if (requirement.Child(1) != &SceneLookup::Below(requirement, "One") ||
        requirement.Child(2) != &SceneLookup::Below(requirement, "Two")) {
        throw SceneWiringError("scene: " + requirement.Path() +
                               " must hold \"One\" and \"Two\" as its children 1 and 2");
    }
    for (const char* potion : {"One/Potion", "Two/First", "Two/Second"}) {
        const Node& image = SceneLookup::Below(requirement, potion);
        if (image.Child(0) != &SceneLookup::Below(image, "Name") ||
            image.Child(1) != &SceneLookup::Below(image, "Badge") ||
            image.Child(2) != &SceneLookup::Below(image, "Quality")) {
            throw SceneWiringError("scene: " + image.Path() +
                                   " must hold \"Name\", \"Badge\" and \"Quality\" as its "
                                   "children 0 to 2");
        }
        // The result is dropped on purpose; the call is made because it throws when the node has
        // no Label.
        SceneLookup::Get<Label>(image, "Quality");
    }
    const Node& reward = SceneLookup::Below(view, "Reward");
    // The order of the conditions matters: ChildCount is asked of Child(1) after that child has
    // proved to be "Items", since || stops at the first mismatch.
    if (reward.Child(1) != &SceneLookup::Below(reward, "Items") ||
        reward.Child(1)->ChildCount() == 0 ||
        reward.Child(2) != &SceneLookup::Below(reward, "Coins") ||
        reward.Child(3) != &SceneLookup::Below(reward, "BoilParts")) {
        throw SceneWiringError("scene: " + reward.Path() +
                               " must hold \"Items\" (a slot for each reward ingredient), "
                               "\"Coins\" and \"BoilParts\" as its children 1 to 3");
    }
    const Node& recipe = SceneLookup::Below(view, "Recipe");
    if (recipe.Child(1) != &SceneLookup::Below(recipe, "PotionName") ||
        recipe.Child(2) != &SceneLookup::Below(recipe, "Row")) {
        throw SceneWiringError("scene: " + recipe.Path() +
                               " must hold \"PotionName\" and \"Row\" as its children 1 and 2");
    }
    // Child(2) can be dereferenced because the check above has matched it to "Row". The parts of
    // the row are looked up by name alone, so their order is not checked, but their spelling,
    // "Forth" included, must agree with the data.
    const Node& row = *recipe.Child(2);
    for (const char* part :
         {"First", "Plus1", "Second", "Plus2", "Third", "Plus3", "Forth", "Potion"}) {
        SceneLookup::Below(row, part);
    }
    SceneLookup::Get<Label>(recipe, "HowTo");
}

// A task that gives more ingredients than the reward panel has slots for would pay what the
// player was never shown.
void CheckRewardSlots(const Node& view, const QuestGiverContent& authored) {
    // The slots are counted in the view itself, so adding a slot to the data raises the limit
    // without a change here. With three slots, a task with three rewards passes and one with four
    // throws.
    const std::size_t slots = SceneLookup::Below(view, "Reward/Items").ChildCount();
    auto check = [&](const Task& task) {
        if (task.TaskRewards.size() > slots) {
            throw SceneWiringError(
                "scene: " + authored.character->CharacterName + "'s task \"" + task.NameOfTask +
                "\" gives " + std::to_string(task.TaskRewards.size()) +
                " ingredients, but the reward panel shows " + std::to_string(slots));
        }
    };
    for (const Task& task : authored.characterTasks)
        check(task);
    // The last task is kept apart from the list, so the loop above does not reach it.
    check(authored.lastTask);
}

// One character's view, a copy of the view template, and the quest giver that plays it.
TaskManager& CharacterView(SceneContext& ctx, Node& views, const Node& viewTemplate, Node& givers,
                           const QuestGiverContent& authored) {
    // The quest giver keeps this address, and the roster is given the content's characters too, so
    // the content must outlive both. The pointer is dereferenced unchecked: every authored quest
    // giver needs a character.
    Character& character = *authored.character;
    Node& view = ctx.scene->Instantiate(viewTemplate, views);
    view.SetName(character.CharacterName);
    view.SetActive(false);
    SceneLookup::Get<Image>(view, "Portrait").picture = character.CharacterIcon;

    // The quest giver and its voice sit on a node of their own under the givers, not on the view,
    // which has just been hidden.
    Node& node = givers.AddChild(character.CharacterName);
    auto& voice = node.AddComponent<AudioSource>();
    voice.clip = authored.typingClip;
    voice.pitch = authored.typingPitch;
    voice.volume = authored.typingVolume;
    voice.loop = true;
    TaskManager& giver = AddQuestGiver(node, authored.kind);
    // Subclasses take this order as well, so every quest giver runs at 10, ahead of the roster at
    // 20. The lookup happens at compile time, and a misspelt kind does not compile.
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
    giver.dialogueText = &SceneLookup::Get<Label>(view, "Dialogue/Text");
    giver.buttonToCompleteTask = &SceneLookup::Below(view, "Complete");
    giver.buttonDiologue = &SceneLookup::Below(view, "Dialogue/Button");
    giver.RewardButton = &SceneLookup::Below(view, "RewardButton");
    giver.TaskButton = &SceneLookup::Below(view, "Task");
    giver.RecipeButton = &SceneLookup::Below(view, "RecipeButton");
    giver.RewardUI = &SceneLookup::Below(view, "Reward");
    giver.RequirementUI = &SceneLookup::Below(view, "Requirement");
    giver.RecipeUI = &SceneLookup::Below(view, "Recipe");
    giver.CompleteUI = &SceneLookup::Below(view, "Reload");
    giver.DiologueUI = &SceneLookup::Below(view, "Dialogue");
    giver.dialogueHint = &SceneLookup::Below(view, "Dialogue/Hint");
    // Runs before the slots are gathered, so a task that the panel cannot show in full stops the
    // build instead of reaching the player.
    CheckRewardSlots(view, authored);
    Node& rewardItems = SceneLookup::Below(view, "Reward/Items");
    // Slots are added in child order, so index i in the giver's list is child i of "Items". The
    // Label lookup is there for its exception: each slot must have a "Name" with a Label.
    for (std::size_t i = 0; i < rewardItems.ChildCount(); ++i) {
        SceneLookup::Get<Label>(*rewardItems.Child(i), "Name");
        giver.rewardItemSlots.push_back(rewardItems.Child(i));
    }
    giver.HoursReloadTask = &SceneLookup::Get<Label>(view, "Reload/Countdown");
    giver.CharacterSpriteAnim = &SceneLookup::Below(view, "Portrait");
    giver.TaskName = &SceneLookup::Get<Label>(view, "TaskName");
    // The index is one less than the number in the file name: index 0 holds quality_1 and index 3
    // holds quality_4.
    giver.qualityRank = {Picture{"ui/quality_1.svg"}, Picture{"ui/quality_2.svg"},
                         Picture{"ui/quality_3.svg"}, Picture{"ui/quality_4.svg"}};
    // The giver received these as plain nodes above, so nothing has yet proved that they carry a
    // Button. No listener is added to them here, unlike the three Close buttons below.
    for (const char* button :
         {"Dialogue/Button", "Complete", "RewardButton", "Task", "RecipeButton"}) {
        SceneLookup::Get<Button>(view, button);
    }
    // The listeners copy this address, so the quest giver must stay alive and in place for as long
    // as its view's buttons can be pressed.
    TaskManager* g = &giver;
    SceneLookup::Get<Button>(view, "Requirement/Close").AddListener([g] { g->CloseRequirement(); });
    SceneLookup::Get<Button>(view, "Reward/Close").AddListener([g] { g->CloseReward(); });
    SceneLookup::Get<Button>(view, "Recipe/Close").AddListener([g] { g->CloseRecipe(); });
    return giver;
}

}  // namespace

void QuestsSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    Node& holder = nodes.At(kHolder);
    Node& window = nodes.At(std::string(kHolder) + "/Window");
    Node& panel = nodes.At(kPanel);
    Node& content = SceneLookup::Below(panel, "Roster/Content");
    Node& rowTemplate = SceneLookup::Below(content, "Template");
    // Any node placed before the template in the data stops the build here.
    if (content.Child(0) != &rowTemplate)
        throw SceneWiringError("scene: " + rowTemplate.Path() + " must be the list's first child");
    SceneLookup::Get<Image>(rowTemplate, "Portrait");
    SceneLookup::Get<Button>(rowTemplate, "Button");
    Node& views = SceneLookup::Below(panel, "Views");
    Node& viewTemplate = SceneLookup::Below(views, "Template");
    // Checking the template before the first copy is made covers every character's view, since
    // each is a copy of it.
    CheckPanelParts(viewTemplate);
    Node& givers = nodes.At("Systems/QuestGivers");

    // The roster sits on the holder and is given the window as a separate node. It is made before
    // the loop so that each quest giver can be handed its address.
    auto& roster = holder.AddComponent<CharacterScrollSelect>();
    roster.order = StartupOrderOf("CharacterScrollSelect");
    roster.audioManager = ctx.audioManager;
    roster.InventoryScrollView = &content;
    roster.wholeTaskUI = &window;
    // Without content the roster has no characters and no quest givers are made, but the buttons
    // below are still wired.
    if (ctx.content != nullptr) {
        roster.allCharacters = ctx.content->Characters();
        for (const QuestGiverContent& authored : ctx.content->QuestGivers()) {
            TaskManager& giver = CharacterView(ctx, views, viewTemplate, givers, authored);
            giver.characterScroll = &roster;
            ctx.questGivers.push_back(&giver);
        }
    }
    // The template stays, hidden, as the roster's row template does.

    nodes.Get<Button>("Canvas/Menu/Quests").AddListener([&roster] { roster.OpenTaskUI(); });
    SceneLookup::Get<Button>(panel, "Close").AddListener([&roster] { roster.CloseTaskUI(); });
    ctx.characterScroll = &roster;
}

void QuestsSceneBuilder::ConnectSaves(const SceneContext& ctx, SaveLoadManager& manager,
                                      const std::function<void()>& saveGame) {
    // A null roster means that Build has not filled this context, so there is nothing to connect.
    if (ctx.characterScroll == nullptr)
        return;
    CharacterScrollSelect& roster = *ctx.characterScroll;
    roster.saveLoadManager.SetHandler(saveGame);
    // Shared ownership keeps the list alive in the manager after this function returns. Its log
    // hook refers back to that manager.
    auto list = std::make_shared<CharactersSaveList<std::vector<Character*>>>(roster.allCharacters);
    list->log = [&manager](const std::string& line) { manager.GetPlatform().log.Log(line); };
    manager.charactersSave = list;
    for (TaskManager* giver : ctx.questGivers) {
        giver->saveLoadManager.SetHandler(saveGame);
        // The cast gives null for every other kind, so the Zombie alone gets the loading hook. By
        // the start-up table it loads the characters in the second pass, so the hook must be set
        // before that pass runs.
        if (auto* zombie = dynamic_cast<Zombie*>(giver))
            zombie->loadGame = [&manager](const std::string& word) { manager.LoadGame(word); };
    }
}

}  // namespace cauldron
