/*
 * Turns the parsed character list into Character records and quest giver entries inside
 * GameContent, throwing ContentError at the first fault. Read walks the list and hands each entry
 * to ReadCharacter, which uses the smaller readers for tasks, requirements, rewards and dialogues.
 * A task may open a character found later in the list, so such names are collected as PendingOpen
 * records and turned into pointers after the walk. The recipes and the shop catalogue must already
 * be in the content, since tasks are resolved against them.
 */
#include "content/CharactersReader.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentError.h"
#include "content/JsonEntry.h"

namespace cauldron {

namespace {

// The one character a new game starts with, and the one whose quest giver loads the save.
constexpr std::string_view kFirstCharacter = "Zombie";
constexpr float kLowestPitch = 0.1f;
constexpr float kHighestPitch = 3.0f;
// A week: a longer wait is taken for hours or seconds written where minutes belong.
constexpr double kLongestDelayMinutes = 7.0 * 24.0 * 60.0;
// The requirements panel has a layout for one and for two potions.
constexpr std::size_t kMostRequirements = 2;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A kind on this list may be played by one character at most; ReadCharacter lets other kinds
// repeat.
bool IsKind(std::string_view kind) {
    return std::find(std::begin(QuestGiverContent::kKinds), std::end(QuestGiverContent::kKinds),
                     kind) != std::end(QuestGiverContent::kKinds);
}

// A list of lines, each a non-empty text; an absent field is an empty list.
std::vector<std::string> Lines(const JsonEntry& entry, std::string_view field) {
    std::vector<std::string> lines;
    if (!entry.Has(field))
        return lines;
    const nlohmann::json& list = entry.List(field);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The type test comes first because get_ref throws the JSON library's own exception on a
        // value that is not a string, and that would not name the file and field.
        if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
            entry.Fail(field, "line " + std::to_string(i + 1) + " is " +
                                  JsonEntry::Describe(list[i]) + "; each line is a non-empty text");
        }
        lines.push_back(list[i].get<std::string>());
    }
    return lines;
}

// Resolves the potion by exact name to the recipe record held by content, so the requirement
// points at that record and holds no copy.
Requierment ReadRequirement(const JsonEntry& entry, const GameContent& content) {
    Requierment requirement;
    const std::string name = entry.Text("RequiredPotion");
    requirement.RequiredPotion = content.FindRecipe(name);
    if (requirement.RequiredPotion == nullptr)
        entry.Fail("RequiredPotion", Quoted(name) + " names no recipe");
    // The failed brew is stored among the recipes, so the lookup can find it and it has to be
    // refused separately.
    if (requirement.RequiredPotion->IsUnsuccesfulPotion)
        entry.Fail("RequiredPotion", Quoted(name) + " is the failed brew, which no one wants");
    // An absent level counts as 0. In the check below 0 and 4 still pass, while -1 and 5 fail.
    requirement.RequirementLevel =
        entry.Has("RequirementLevel") ? entry.Int("RequirementLevel") : 0;
    if (requirement.RequirementLevel < 0 || requirement.RequirementLevel > 4) {
        entry.Fail("RequirementLevel",
                   entry.Shown("RequirementLevel") + " is outside 0..4 (0 takes any quality)");
    }
    return requirement;
}

// Searches the shop catalogue alone instead of calling FindIngredient, which also covers potions
// used as ingredients; a name found only among those is refused as a reward.
Reward ReadReward(const JsonEntry& entry, const GameContent& content) {
    Reward reward;
    const std::string name = entry.Text("RewardItem");
    for (Item* item : content.Catalogue()) {
        if (item->Name == name)
            reward.RewardItem = item;
    }
    if (reward.RewardItem == nullptr)
        entry.Fail("RewardItem", Quoted(name) + " names no shop ingredient");
    // An absent amount means one piece, while an authored 0 is refused.
    reward.RewardAmount = entry.Has("RewardAmount") ? entry.Int("RewardAmount") : 1;
    if (reward.RewardAmount < 1)
        entry.Fail("RewardAmount", entry.Shown("RewardAmount") + " is below 1");
    return reward;
}

// CharacterToOpen is not set here. Its name goes into opens, at most one per call, because that
// character may not have been read yet.
Task ReadTask(const JsonEntry& entry, const GameContent& content, std::vector<std::string>& opens) {
    Task task;
    task.NameOfTask = entry.Text("NameOfTask");
    const nlohmann::json& requirements = entry.List("TaskRequirements");
    if (requirements.empty() || requirements.size() > kMostRequirements) {
        entry.Fail("TaskRequirements", "lists " + std::to_string(requirements.size()) +
                                           " potions; a task asks for one or two");
    }
    for (std::size_t i = 0; i < requirements.size(); ++i) {
        // Labels grow with each level, as in character "Zombie": task "Name": requirement #1, so a
        // message leads straight to the faulty entry.
        const JsonEntry item(entry.File(),
                             entry.Label() + ": requirement #" + std::to_string(i + 1),
                             requirements[i], {"RequiredPotion", "RequirementLevel"});
        task.TaskRequirements.push_back(ReadRequirement(item, content));
    }
    const nlohmann::json& rewards = entry.List("TaskRewards");
    if (rewards.empty())
        entry.Fail("TaskRewards", "lists no ingredient; the reward panel shows the first one");
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const JsonEntry item(entry.File(), entry.Label() + ": reward #" + std::to_string(i + 1),
                             rewards[i], {"RewardItem", "RewardAmount"});
        task.TaskRewards.push_back(ReadReward(item, content));
    }
    // The coin reward must be written, though it may be 0; BoilParts may be left out and then
    // counts as 0.
    task.CoinReward = entry.Int("CoinReward");
    if (task.CoinReward < 0)
        entry.Fail("CoinReward", entry.Shown("CoinReward") + " is below 0");
    task.BoilParts = entry.Has("BoilParts") ? entry.Int("BoilParts") : 0;
    if (task.BoilParts < 0)
        entry.Fail("BoilParts", entry.Shown("BoilParts") + " is below 0");
    task.TaskDelayInMinutes = entry.Number("TaskDelayInMinutes");
    // Zero is refused and exactly 10080 passes. The negated comparison also refuses NaN, which is
    // never greater than 0.
    if (!(task.TaskDelayInMinutes > 0.0) || task.TaskDelayInMinutes > kLongestDelayMinutes) {
        entry.Fail("TaskDelayInMinutes",
                   entry.Shown("TaskDelayInMinutes") + " is outside 0..10080 minutes (a week)");
    }
    if (entry.Has("CharacterToOpen"))
        opens.push_back(entry.Text("CharacterToOpen"));
    return task;
}

// spoken is false for the extra dialogue after the last task, which may leave out its sentences.
// Finish lines may be absent in either case.
Dialogue ReadDialogue(const JsonEntry& entry, bool spoken) {
    Dialogue dialogue;
    dialogue.sentences = Lines(entry, "sentences");
    dialogue.sentencesAtFinish = Lines(entry, "sentencesAtFinish");
    dialogue.sentencesAtReload = Lines(entry, "sentencesAtReload");
    // The reload view shows the first reload line of the entry after the task waited on.
    if (dialogue.sentencesAtReload.empty())
        entry.Fail("sentencesAtReload", "is empty; the reload view shows its first line");
    if (spoken && dialogue.sentences.empty())
        entry.Fail("sentences", "is empty; the task is presented with these lines");
    return dialogue;
}

// A link from a task to a character, kept by name until the whole list is read. The giver and task
// are positions, not pointers, because the giver vector may reallocate as it grows.
struct PendingOpen {
    // Kept as text because the task's JsonEntry is gone by the time an unknown name is reported.
    std::string label;
    std::string name;
    std::size_t giver = 0;
    std::size_t task = 0;
};

// kinds, givers and pending are shared by the calls for one file. The character and its giver are
// added at the end, after the checks, so a faulty entry is not added, though earlier characters
// stay in content.
void ReadCharacter(const JsonEntry& entry, const AssetFiles& assets, GameContent& content,
                   std::set<std::string>& kinds, std::vector<QuestGiverContent>& givers,
                   std::vector<PendingOpen>& pending) {
    Character character;
    character.CharacterName = entry.Text("CharacterName");
    // Earlier characters are already in content, so the second of two equal names is the one
    // reported.
    if (content.FindCharacter(character.CharacterName) != nullptr)
        entry.Fail("CharacterName", "another character already has this name");
    character.CharacterIcon = Picture{entry.RelativePath("CharacterIcon")};
    assets.RequirePicture(entry, "CharacterIcon", character.CharacterIcon);
    character.IsDiscovered = character.CharacterName == kFirstCharacter;

    QuestGiverContent giver;
    // A kind with no class of its own (or none given) is played by the base quest giver.
    giver.kind = entry.Has("QuestGiver") ? entry.Text("QuestGiver") : std::string();
    // insert reports false for a kind already taken. IsKind is tested first, so kinds outside its
    // list are never recorded and may be shared.
    if (IsKind(giver.kind) && !kinds.insert(giver.kind).second)
        entry.Fail("QuestGiver", Quoted(giver.kind) + " already plays another character");
    // Both names must be "Zombie" or neither. A character "Zombie" without a QuestGiver field is
    // refused too, since its kind is then empty.
    if ((giver.kind == kFirstCharacter) != (character.CharacterName == kFirstCharacter)) {
        entry.Fail("QuestGiver",
                   "the character \"Zombie\" and the quest giver \"Zombie\" go "
                   "together: that quest giver loads every character's progress");
    }
    giver.typingClip = entry.RelativePath("TypingClip");
    assets.RequireSound(entry, "TypingClip", giver.typingClip);
    giver.typingPitch = entry.Has("TypingPitch") ? entry.Number("TypingPitch") : 1.0f;
    if (giver.typingPitch < kLowestPitch || giver.typingPitch > kHighestPitch)
        entry.Fail("TypingPitch", entry.Shown("TypingPitch") + " is outside 0.1..3");
    giver.typingVolume = entry.Has("TypingVolume") ? entry.Number("TypingVolume") : 1.0f;
    if (giver.typingVolume < 0.0f || giver.typingVolume > 1.0f)
        entry.Fail("TypingVolume", entry.Shown("TypingVolume") + " is outside 0..1");
    // Without the field, the speed keeps the value that QuestGiverContent starts with.
    if (entry.Has("TextTypeSpeed")) {
        giver.textTypeSpeed = entry.Number("TextTypeSpeed");
        if (giver.textTypeSpeed < 0.0f || giver.textTypeSpeed > 0.5f)
            entry.Fail("TextTypeSpeed", entry.Shown("TextTypeSpeed") + " is outside 0..0.5 s");
    }

    const nlohmann::json& tasks = entry.List("tasks");
    if (tasks.empty())
        entry.Fail("tasks", "lists no task; the last one repeats, so there must be one");
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const JsonEntry task(
            entry.File(),
            entry.Label() + ": " + JsonEntry::LabelFor("task", tasks[i], "NameOfTask", i), tasks[i],
            {"NameOfTask", "TaskRequirements", "TaskRewards", "CoinReward", "BoilParts",
             "CharacterToOpen", "TaskDelayInMinutes"});
        std::vector<std::string> opens;
        giver.characterTasks.push_back(ReadTask(task, content, opens));
        for (const std::string& name : opens) {
            // This giver is appended at the end of the function, so givers.size() is already the
            // position it will take.
            pending.push_back({task.Label(), name, givers.size(), i});
        }
    }
    const nlohmann::json& dialogues = entry.List("dialogues");
    // Three tasks need four dialogues. Checking this before the loop also keeps the index used for
    // lastDialogue in range.
    if (dialogues.size() != tasks.size() + 1) {
        entry.Fail("dialogues", "lists " + std::to_string(dialogues.size()) + " for " +
                                    std::to_string(tasks.size()) +
                                    " tasks; it needs one per task and one more, whose reload "
                                    "line is shown while the last task waits");
    }
    for (std::size_t i = 0; i < dialogues.size(); ++i) {
        const JsonEntry dialogue(
            entry.File(), entry.Label() + ": dialogue #" + std::to_string(i + 1), dialogues[i],
            {"sentences", "sentencesAtFinish", "sentencesAtReload"});
        // With three tasks, dialogues 0 to 2 are spoken and dialogue 3 is not.
        giver.characterDialogueInTasks.push_back(ReadDialogue(dialogue, i < tasks.size()));
    }
    // This is a copy, so a later change to the task in the list does not reach it; Read therefore
    // sets the opened character in both.
    giver.lastTask = giver.characterTasks.back();
    // Takes the dialogue paired with the last task. back() would give the extra one, which may
    // have no sentences.
    giver.lastDialogue = giver.characterDialogueInTasks[tasks.size() - 1];
    // The record sits in stable storage owned by content, so this pointer stays valid while more
    // characters are added.
    giver.character = &content.AddCharacter(std::move(character));
    givers.push_back(std::move(giver));
}

}  // namespace

void CharactersReader::Read(const ContentFile& file, const AssetFiles& assets,
                            GameContent& content) {
    const JsonEntry root(file, "", file.Root(), {"characters"});
    const nlohmann::json& list = root.List("characters");
    std::set<std::string> kinds;
    std::vector<QuestGiverContent> givers;
    std::vector<PendingOpen> pending;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonEntry entry(
            file, JsonEntry::LabelFor("character", list[i], "CharacterName", i), list[i],
            {"CharacterName", "QuestGiver", "CharacterIcon", "TypingClip", "TypingPitch",
             "TypingVolume", "TextTypeSpeed", "tasks", "dialogues"});
        ReadCharacter(entry, assets, content, kinds, givers, pending);
    }
    // An empty list also ends here, since no character was added.
    if (content.FindCharacter(kFirstCharacter) == nullptr)
        file.Fail("no character is named \"Zombie\"; a new game starts with that one");

    // Tasks may name characters that come later in the file, so they are linked last.
    for (const PendingOpen& open : pending) {
        // The roster is complete by now, so the order of characters in the file does not matter to
        // the lookup.
        Character* character = content.FindCharacter(open.name);
        if (character == nullptr) {
            // Builds the message by hand in the form JsonEntry uses, from the label saved with the
            // link.
            throw ContentError(file.DisplayName() + ": " + open.label +
                               ": field \"CharacterToOpen\": " + Quoted(open.name) +
                               " names no character");
        }
        givers[open.giver].characterTasks[open.task].CharacterToOpen = character;
        // With three tasks, task 2 meets this test (2 + 1 == 3), so its copy in lastTask gets the
        // same link.
        if (open.task + 1 == givers[open.giver].characterTasks.size())
            givers[open.giver].lastTask.CharacterToOpen = character;
    }
    // Handed over after linking, because the loop above still changes the tasks through givers.
    content.SetQuestGivers(std::move(givers));
}

}  // namespace cauldron
