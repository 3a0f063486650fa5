#include "quests/TaskManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brewing/BoilingIngridients.h"
#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "core/FinalResultFormula.h"
#include "core/FlashNotice.h"
#include "core/GameCurrency.h"
#include "core/Item.h"
#include "core/RewardText.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/DateTimeSource.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "quests/CharacterScrollSelect.h"
#include "quests/TaskDelayText.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron {

namespace {

// Seconds a fully typed line stays before the next one: opening and in-progress lines are read,
// closing lines run on to the reload view.
constexpr double kLinePause = 4.0;
constexpr double kFinishLinePause = 0.1;
// An open view's countdown is written again this often (real seconds), so that it never stands
// still while the player watches it.
constexpr double kCountdownRefresh = 1.0;
// What a visitor whose task can be handed in says, instead of reminders to come back.
constexpr const char* kReadyLine = "You have what I asked for: tap \"Hand over the potions\".";
// The recipe row's widest: the panel's width less its margins, in canvas pixels. The row is
// drawn at the authored 1.191739 when it fits, smaller when a long recipe would not.
constexpr float kRecipeRowScale = 1.191739f;
constexpr float kRecipeRowMaxWidth = 820.0f;

// Scene nodes are optional throughout: a null one is skipped here, so callers pass their fields
// and child lookups unchecked.
void Show(Node* node, bool shown) {
    if (node != nullptr)
        node->SetActive(shown);
}

Button* ButtonOf(Node* node) {
    return node != nullptr ? node->GetComponent<Button>() : nullptr;
}

// The length in bytes of the UTF-8 character that starts with `lead`, so that typing never shows
// half a character.
std::size_t CharacterLength(unsigned char lead) {
    // Tested from the highest lead byte down, since each lower bound also admits the longer forms:
    // 0xE2 fails the first test and gives 3. Plain ASCII gives 1, and so does a stray continuation
    // byte, so the typing loop still moves forward.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

void SetPicture(Node* node, const Picture& picture) {
    if (auto* image = node != nullptr ? node->GetComponent<Image>() : nullptr)
        image->picture = picture;
}

void SetText(Node* node, const std::string& text) {
    if (auto* label = node != nullptr ? node->GetComponent<Label>() : nullptr)
        label->text = text;
}

}  // namespace

TaskManager::TaskManager(const TaskManager& other)
    : Component(other),
      potionInventory(other.potionInventory),
      itemInventory(other.itemInventory),
      characterScroll(other.characterScroll),
      saveLoadManager(other.saveLoadManager),
      character(other.character),
      characterUI(other.characterUI),
      characterDialogueInTasks(other.characterDialogueInTasks),
      characterTasks(other.characterTasks),
      lastDialogue(other.lastDialogue),
      lastTask(other.lastTask),
      dialogueText(other.dialogueText),
      textTypeSpeed(other.textTypeSpeed),
      buttonToCompleteTask(other.buttonToCompleteTask),
      buttonDiologue(other.buttonDiologue),
      RewardButton(other.RewardButton),
      TaskButton(other.TaskButton),
      RecipeButton(other.RecipeButton),
      RewardUI(other.RewardUI),
      RequirementUI(other.RequirementUI),
      RecipeUI(other.RecipeUI),
      CompleteUI(other.CompleteUI),
      DiologueUI(other.DiologueUI),
      dialogueHint(other.dialogueHint),
      rewardItemSlots(other.rewardItemSlots),
      HoursReloadTask(other.HoursReloadTask),
      CharacterSpriteAnim(other.CharacterSpriteAnim),
      TaskName(other.TaskName),
      audioManager(other.audioManager),
      qualityRank(other.qualityRank),
      notice(other.notice) {}

std::string TaskManager::CountdownText(double remainingMinutes) {
    // Truncated toward zero, as whole minutes still to wait; a wait already over reads 0m.
    std::int32_t remaining = 0;
    if (remainingMinutes >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        remaining = std::numeric_limits<std::int32_t>::max();
    else if (remainingMinutes > 0.0)
        remaining = static_cast<std::int32_t>(remainingMinutes);
    const std::int32_t hours = remaining / 60;
    const std::int32_t minutes = remaining % 60;
    // The last minute counts in seconds, so that an open view is seen to move towards the visit.
    if (remaining == 0 && remainingMinutes > 0.0) {
        const auto seconds = static_cast<std::int32_t>(std::ceil(remainingMinutes * 60.0));
        return std::to_string(std::clamp(seconds, 1, 60)) + "s";
    }
    if (hours == 0)
        return std::to_string(minutes) + "m";
    return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
}

std::string TaskManager::QualityText(std::int32_t level) {
    if (level <= 0)
        return "any quality";
    if (level >= 4)
        return "4\u2605";
    return std::to_string(level) + "\u2605 or better";
}

std::string TaskManager::RequestLine() const {
    // Two requirements of one recipe and quality read as one potion asked for twice.
    struct Wanted {
        const Requierment* requirement;
        int count;
    };
    std::vector<Wanted> wanted;
    for (const Requierment& r : taskRequirements) {
        if (r.RequiredPotion == nullptr)
            continue;
        auto same = std::find_if(wanted.begin(), wanted.end(), [&r](const Wanted& w) {
            return w.requirement->RequiredPotion->Name == r.RequiredPotion->Name &&
                   std::max(w.requirement->RequirementLevel, 0) == std::max(r.RequirementLevel, 0);
        });
        if (same != wanted.end())
            ++same->count;
        else
            wanted.push_back({&r, 1});
    }
    if (wanted.empty())
        return {};
    std::string line = "Bring me: ";
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (i > 0)
            line += " and ";
        line += wanted[i].requirement->RequiredPotion->Name;
        if (wanted[i].count > 1)
            line += " \u00d7" + std::to_string(wanted[i].count);
        line += " (" + QualityText(wanted[i].requirement->RequirementLevel) + ")";
    }
    return line + ".";
}

void TaskManager::Play(const char* cue) const {
    if (audioManager != nullptr)
        audioManager->Play(cue);
}

void TaskManager::Log(const std::string& line) const {
    GetPlatform().log.Log(line);
}

void TaskManager::StopTypingSound() const {
    if (textTyping != nullptr)
        textTyping->Stop();
}

void TaskManager::Start() {
    StartBase();
    TakeTypingSound();
    SubscribeToRoster();
}

// Looks up only the links the scene left null, then attaches the button handlers. It removes no
// earlier listeners, so it is to run once for each component. The number bound to the buttons is
// the task at start-up and soon goes stale; the handlers ignore it and read the character's
// current state.
void TaskManager::StartBase() {
    Scene& scene = GetScene();
    if (audioManager == nullptr)
        audioManager = scene.FindObjectOfType<AudioManager>(true);
    if (potionInventory == nullptr)
        potionInventory = scene.FindObjectOfType<UI_PotionInventory>(true);
    if (itemInventory == nullptr)
        itemInventory = scene.FindObjectOfType<UI_Inventory>(true);
    if (characterScroll == nullptr)
        characterScroll = scene.FindObjectOfType<CharacterScrollSelect>(true);
    if (characterScroll != nullptr)
        characterScroll->OnTaskUIClose.Subscribe<&TaskManager::CloseTask>(this);
    const std::int32_t id = character != nullptr ? character->TaskID : 1;
    if (Button* b = ButtonOf(buttonDiologue)) {
        ButtonExtension::AddEventListener<std::int32_t>(
            *b, id, [this](std::int32_t k) { OnDiologueButtonClick(k); });
    }
    if (Button* b = ButtonOf(RewardButton)) {
        ButtonExtension::AddEventListener<std::int32_t>(
            *b, id, [this](std::int32_t k) { OnRewardButtonClick(k); });
    }
    if (Button* b = ButtonOf(RecipeButton)) {
        ButtonExtension::AddEventListener<std::int32_t>(
            *b, id, [this](std::int32_t k) { OnRecipeButtonClick(k); });
    }
    if (Button* b = ButtonOf(TaskButton)) {
        ButtonExtension::AddEventListener<std::int32_t>(
            *b, id, [this](std::int32_t k) { OnTaskButtonClick(k); });
    }
    if (CharacterSpriteAnim != nullptr)
        animator = CharacterSpriteAnim->GetComponent<Animator>();
}

void TaskManager::TakeTypingSound() {
    textTyping = GetNode().GetComponent<AudioSource>();
}

void TaskManager::SubscribeToRoster() {
    if (characterScroll != nullptr)
        characterScroll->OnCharacterSelected.Subscribe<&TaskManager::OpenTasksUI>(this);
}

// Refills a queue from whichever list of lines the member pointer names. With five tasks, task 2
// reads entry 1 of characterDialogueInTasks, while task 5 reads lastDialogue. Even the last task
// needs its number to be within characterDialogueInTasks, or the queue stays empty.
void TaskManager::FillQueue(std::queue<std::string>& queue,
                            std::vector<std::string> Dialogue::*lines) const {
    // Emptied before the range checks, so lines left from an earlier opening cannot play when the
    // task has none.
    queue = {};
    if (character == nullptr)
        return;
    const std::int32_t id = character->TaskID;
    if (id < 1 || static_cast<std::size_t>(id) > characterDialogueInTasks.size())
        return;
    const Dialogue& dialogue = static_cast<std::size_t>(id) == characterTasks.size()
                                   ? lastDialogue
                                   : characterDialogueInTasks[static_cast<std::size_t>(id) - 1];
    for (const std::string& line : dialogue.*lines)
        queue.push(line);
}

void TaskManager::ShowDialogue() {
    FillQueue(sentences, &Dialogue::sentences);
}

void TaskManager::ShowFinishDialogue() {
    FillQueue(sentencesAtFinish, &Dialogue::sentencesAtFinish);
}

void TaskManager::ShowInProgressDialogue() {
    FillInProgressLines(true);
}

void TaskManager::FillInProgressLines(bool withReminders) {
    sentencesInProgress.emplace();
    // A task that can be handed in is not the time for reminders: the visitor says so instead.
    if (isTaskRequirementsFulFilled) {
        sentencesInProgress->push(kReadyLine);
        return;
    }
    // The reminders, then what the task asks for, stars and all: the line that stays on screen.
    // The first reminder is also what the visitor says during the wait before this task ("come
    // back later"), which would send the player away from a task that waits for them.
    if (withReminders) {
        std::queue<std::string> reminders;
        FillQueue(reminders, &Dialogue::sentencesAtReload);
        if (reminders.size() > 1)
            reminders.pop();
        for (; !reminders.empty(); reminders.pop())
            sentencesInProgress->push(reminders.front());
    }
    if (const std::string request = RequestLine(); !request.empty())
        sentencesInProgress->push(request);
}

void TaskManager::OnDiologueButtonClick(std::int32_t) {
    DisplayNextSentence();
}

// One step of the conversation, taken by a tap on the box or by TextTyping once its pause is over.
// The first match wins: complete the line being typed, start the next queued line, or end the
// stage's talk.
void TaskManager::DisplayNextSentence() {
    StopTypingSound();
    if (character == nullptr)
        return;
    std::queue<std::string>* queue = nullptr;
    switch (character->taskStages) {
        case TaskStages::AtStart:
            queue = &sentences;
            break;
        case TaskStages::InProgress:
            if (!sentencesInProgress)
                return;
            queue = &*sentencesInProgress;
            break;
        case TaskStages::Finish:
            Log("I am here at finish!");
            queue = &sentencesAtFinish;
            break;
        case TaskStages::InReload:
            return;
    }
    // A tap during typing shows the whole line at once. Stopping the routine also drops its pause
    // and its call back to here, so this line then stays until the next tap.
    if (!isEndedSentence) {
        StopTypingSound();
        StopAllRoutines();
        if (dialogueText != nullptr)
            dialogueText->text = lastSentence;
        isEndedSentence = true;
        return;
    }
    if (!queue->empty()) {
        lastSentence = queue->front();
        queue->pop();
        StopTypingSound();
        StopAllRoutines();
        StartRoutine(TextTyping(lastSentence));
        return;
    }
    StopAllRoutines();
    StopTypingSound();
    // Opening lines lead to the task in progress and closing lines to the wait. In progress
    // nothing follows, and the last line stays on the page.
    switch (character->taskStages) {
        case TaskStages::AtStart:
            EndDialogue();
            break;
        case TaskStages::Finish:
            character->SetStage(TaskStages::InReload);
            OpenTasksUI(character->CharacterName);
            break;
        default:
            break;
    }
}

bool TaskManager::TapGoesOn() const {
    if (character == nullptr)
        return false;
    switch (character->taskStages) {
        case TaskStages::AtStart:
            // The last opening line's tap brings what the task asks for.
            return true;
        case TaskStages::InProgress:
            return !isEndedSentence || (sentencesInProgress && !sentencesInProgress->empty());
        case TaskStages::Finish:
            return !isEndedSentence || !sentencesAtFinish.empty();
        case TaskStages::InReload:
            break;
    }
    return false;
}

void TaskManager::ShowHint() {
    const bool shown = TapGoesOn();
    if (dialogueHint != nullptr && dialogueHint->ActiveSelf() != shown)
        dialogueHint->SetActive(shown);
}

void TaskManager::Update() {
    if (character == nullptr || characterUI == nullptr || !characterUI->ActiveInHierarchy())
        return;
    ShowHint();
    if (character->taskStages != TaskStages::InReload)
        return;
    if (GetPlatform().clock.RealTime() - countdownShownAt_ < kCountdownRefresh)
        return;
    ShowCountdown();
    if (elapsedHours > taskDelayInMinutes) {
        Log("RELOADING TASK " + std::to_string(elapsedHours));
        ReloadTasks();
    }
}

Routine TaskManager::TextTyping(std::string sentence) {
    if (textTyping != nullptr)
        textTyping->Play();
    isEndedSentence = false;
    if (dialogueText != nullptr)
        dialogueText->text.clear();
    // Reduced motion shows the whole line at once and still waits out each character, so that
    // the line stays up exactly as long.
    const bool whole = GetPlatform().presentation.reducedMotion;
    if (whole && dialogueText != nullptr)
        dialogueText->text = sentence;
    for (std::size_t i = 0; i < sentence.size();) {
        const std::size_t length =
            std::min(CharacterLength(static_cast<unsigned char>(sentence[i])), sentence.size() - i);
        if (dialogueText != nullptr && !whole)
            dialogueText->text.append(sentence, i, length);
        i += length;
        co_await Wait{textTypeSpeed};
    }
    StopTypingSound();
    isEndedSentence = true;
    const bool finishing = character != nullptr && character->taskStages == TaskStages::Finish;
    co_await Wait{finishing ? kFinishLinePause : kLinePause};
    DisplayNextSentence();
}

void TaskManager::OpenTasksUI(const std::string& characterName) {
    if (character == nullptr || characterName != character->CharacterName) {
        StopAllRoutines();
        StopTypingSound();
        Show(characterUI, false);
        Show(DiologueUI, false);
        Show(CharacterSpriteAnim, false);
        return;
    }
    KeepTaskInRange();
    StopTypingSound();
    Show(characterUI, true);
    Show(DiologueUI, true);
    Show(CharacterSpriteAnim, true);
    isEndedSentence = true;
    switch (character->taskStages) {
        case TaskStages::InReload: {
            StopAllRoutines();
            const std::size_t next = static_cast<std::size_t>(std::max(character->TaskID, 0));
            if (dialogueText != nullptr && next < characterDialogueInTasks.size() &&
                !characterDialogueInTasks[next].sentencesAtReload.empty()) {
                dialogueText->text = characterDialogueInTasks[next].sentencesAtReload.front();
            }
            Show(RecipeButton, false);
            Show(RewardButton, false);
            Show(TaskButton, false);
            Show(buttonToCompleteTask, false);
            SetTaskProperties();
            Show(CompleteUI, true);
            ShowCountdown();
            if (elapsedHours > taskDelayInMinutes) {
                Log("RELOADING TASK " + std::to_string(elapsedHours));
                ReloadTasks();
            }
            break;
        }
        case TaskStages::AtStart:
        case TaskStages::InProgress:
            // A task's own view never shows the wait of the one before it.
            Show(CompleteUI, false);
            Show(RecipeButton, true);
            Show(RewardButton, true);
            Show(TaskButton, true);
            Show(buttonToCompleteTask, false);
            // The lines depend on the task and on whether it can be handed in now.
            LoadTask();
            if (character->taskStages == TaskStages::AtStart)
                ShowDialogue();
            else
                ShowInProgressDialogue();
            DisplayNextSentence();
            if (isTaskRequirementsFulFilled)
                BindCompleteButton();
            break;
        case TaskStages::Finish:
            character->SetStage(TaskStages::InReload);
            OpenTasksUI(character->CharacterName);
            return;
    }
    ShowHint();
}

void TaskManager::LoadTask() {
    if (static_cast<std::size_t>(character->TaskID) == characterTasks.size())
        SetLastTaskProperties();
    else
        SetTaskProperties();
    CheckTaskRequirements();
}

void TaskManager::KeepTaskInRange() {
    // A task number that no task has (an edited save, or content with fewer tasks than a
    // player reached) would leave the character silent for ever: it takes the nearest task.
    const auto last = static_cast<std::int32_t>(characterTasks.size());
    // With no tasks at all there is no nearest one, so the number is left alone. With five tasks,
    // 0 becomes 1 and 9 becomes 5.
    if (last == 0 || (character->TaskID >= 1 && character->TaskID <= last))
        return;
    const std::int32_t kept = character->TaskID < 1 ? 1 : last;
    Log("Character " + character->CharacterName + ": task " + std::to_string(character->TaskID) +
        " does not exist; task " + std::to_string(kept) + " takes its place");
    character->TaskID = kept;
}

void TaskManager::BindCompleteButton() {
    Show(buttonToCompleteTask, true);
    if (Button* b = ButtonOf(buttonToCompleteTask)) {
        // This runs at each opening of a fulfilled task; without the removal the handlers would
        // pile up and one tap would run the completion several times.
        b->RemoveAllListeners();
        ButtonExtension::AddEventListener<std::int32_t>(
            *b, character->TaskID, [this](std::int32_t k) { OnCompleteButtonClick(k); });
    }
}

void TaskManager::ShowCountdown() {
    const DateTime now = GetPlatform().dates->NowLocal();
    const std::optional<DateTime> done = TaskDelayText::Parse(character->TaskDelay.value_or(""));
    if (done) {
        elapsedHours = now.MinutesSince(*done);
    } else {
        // An unreadable stamp (an edited save) must not strand the character: the wait counts
        // as over, and the next opening moves on.
        Log("Character " + character->CharacterName + ": task delay \"" +
            character->TaskDelay.value_or("") + "\" cannot be read; the wait counts as over");
        elapsedHours = std::numeric_limits<double>::max();
    }
    if (HoursReloadTask != nullptr)
        HoursReloadTask->text = CountdownText(taskDelayInMinutes - elapsedHours);
    countdownShownAt_ = GetPlatform().clock.RealTime();
}

// These are working copies: the requirement check sets flags in taskRequirements and the payment
// zeroes boilParts, while the task itself keeps its own values for another round.
void TaskManager::CopyTask(const Task& task) {
    taskRequirements = task.TaskRequirements;
    taskRewards = task.TaskRewards;
    taskCoinReward = task.CoinReward;
    nameOfTask = task.NameOfTask;
    taskDelayInMinutes = task.TaskDelayInMinutes;
    boilParts = task.BoilParts;
}

// Loads the task with the character's current number, counted from 1. A number outside the list
// leaves the earlier task's values in place.
void TaskManager::SetTaskProperties() {
    if (character == nullptr)
        return;
    const std::int32_t id = character->TaskID;
    if (id < 1 || static_cast<std::size_t>(id) > characterTasks.size())
        return;
    const Task& task = characterTasks[static_cast<std::size_t>(id) - 1];
    CopyTask(task);
    if (task.CharacterToOpen == nullptr)
        CharacterToOpen = nullptr;
    else if (task.CharacterToOpen != character)
        CharacterToOpen = task.CharacterToOpen;
    if (TaskName != nullptr)
        TaskName->text = nameOfTask;
}

void TaskManager::SetLastTaskProperties() {
    CopyTask(lastTask);
    if (TaskName != nullptr)
        TaskName->text = nameOfTask;
}

void TaskManager::SetInUITaskProperties() {}

void TaskManager::ReloadTasks() {
    const bool last = static_cast<std::size_t>(character->TaskID) == characterTasks.size();
    if (!last)
        character->TaskID += 1;
    character->SetStage(TaskStages::AtStart);
    Show(RecipeButton, true);
    Show(RewardButton, true);
    Show(TaskButton, true);
    Show(CompleteUI, false);
    if (last) {
        SetLastTaskProperties();
        ShowDialogue();
        DisplayNextSentence();
        return;
    }
    ShowDialogue();
    DisplayNextSentence();
    SetTaskProperties();
    ShowHint();
    saveLoadManager.SaveGame();
}

void TaskManager::EndDialogue() {
    character->SetStage(TaskStages::InProgress);
    CheckTaskRequirements();
    if (isTaskRequirementsFulFilled)
        BindCompleteButton();
    // The opening lines told the story; the next line says plainly what is asked (or that it
    // can be handed in now), so the box never ends on a line that asks nothing.
    FillInProgressLines(false);
    DisplayNextSentence();
}

// Runs for each subscribed quest giver, whether or not its character was the one shown. Routines
// stop first, so no line advances while the panel is shut. Closing during the closing lines counts
// as having heard them, and the stage moves on before the save records it.
void TaskManager::CloseTask(Component*) {
    StopAllRoutines();
    if (textTyping != nullptr)
        textTyping->Pause();
    if (character != nullptr && character->taskStages == TaskStages::Finish)
        character->SetStage(TaskStages::InReload);
    Show(CharacterSpriteAnim, false);
    Show(RewardUI, false);
    Show(RequirementUI, false);
    Show(RecipeUI, false);
    saveLoadManager.SaveGame();
}

bool TaskManager::IsTaskRequirementsFulFilled() const {
    // A task that asks for nothing counts as unfulfilled; without this test the loop would pass an
    // empty list and offer the reward at once.
    if (taskRequirements.empty())
        return false;
    for (const Requierment& r : taskRequirements) {
        if (!r.ThereIsInInventory)
            return false;
    }
    return true;
}

namespace {

// Potions match by name, and the level is a minimum: 3 accepts quality 3 or higher, and 0 accepts
// whatever quality there is.
bool Fits(const Requierment& r, const Potion& potion) {
    return potion.isPotionInInventory && r.RequiredPotion != nullptr &&
           r.RequiredPotion->Name == potion.Name &&
           (r.RequirementLevel == 0 || r.RequirementLevel <= potion.QualityLvl);
}

}  // namespace

void TaskManager::CheckTaskRequirements() {
    // Flags from an earlier check are cleared, since the potions they stood for may have been used
    // or sold since.
    for (Requierment& r : taskRequirements)
        r.ThereIsInInventory = false;
    if (potionInventory != nullptr) {
        for (const Potion& potion : potionInventory->existingPotions) {
            if (!potion.isPotionInInventory)
                continue;
            for (Requierment& r : taskRequirements) {
                if (!r.ThereIsInInventory && Fits(r, potion)) {
                    r.ThereIsInInventory = true;
                    // One potion answers for one requirement: a task that asks twice for the same
                    // potion needs two entries in the inventory.
                    break;
                }
            }
        }
    }
    isTaskRequirementsFulFilled = IsTaskRequirementsFulFilled();
}

int TaskManager::PotionFor(const Requierment& requirement) const {
    if (potionInventory == nullptr)
        return -1;
    const auto& potions = potionInventory->existingPotions;
    for (std::size_t i = 0; i < potions.size(); ++i) {
        if (Fits(requirement, potions[i]))
            return static_cast<int>(i);
    }
    return -1;
}

void TaskManager::OnCompleteButtonClick(std::int32_t) {
    // The button is shown only for a fulfilled task; a tap that reaches it otherwise (the
    // potions went to the cauldron or the shop while the view stood open) pays nothing.
    CheckTaskRequirements();
    if (!isTaskRequirementsFulFilled || character == nullptr)
        return;
    Play("Win");
    Play("GiveCoins");
    Show(RecipeButton, false);
    Show(RewardButton, false);
    Show(TaskButton, false);
    isEndedSentence = true;
    character->SetStage(TaskStages::Finish);
    ShowFinishDialogue();
    DisplayNextSentence();
    // Said before paying, which spends the boil parts' count.
    std::vector<const Item*> items;
    for (const Reward& reward : taskRewards)
        items.push_back(reward.RewardItem);
    const GameCurrency::Payout pays = Payable();
    const std::string received = RewardText(pays.coins, pays.boilParts, items);
    GiveReward();
    if (notice != nullptr && !received.empty())
        notice->Show("You received " + received, "", FlashNotice::Tone::News);
    TakeRequirement();
    Show(buttonToCompleteTask, false);
    character->TaskDelay = TaskDelayText::Write(GetPlatform().dates->NowLocal());
    ShowCountdown();
    saveLoadManager.SaveGame();
}

GameCurrency::Payout TaskManager::Payable() const {
    if (GameCurrency::Instance == nullptr)
        return {taskCoinReward, boilParts};
    return GameCurrency::Instance->Payable(taskCoinReward, boilParts);
}

// Pays out the working copy of the task: the new character, the items, then coins and boil parts.
// Missing inventory or wallet objects skip their share and the rest is still given.
void TaskManager::GiveReward() {
    if (CharacterToOpen != nullptr && CharacterToOpen != character && characterScroll != nullptr)
        characterScroll->OnNewCharacterDiscovered(*CharacterToOpen);
    // Pointing at this character marks the newcomer as delivered, because the test above ignores a
    // task that opens its own character.
    CharacterToOpen = character;
    for (const Reward& reward : taskRewards) {
        if (reward.RewardItem == nullptr || itemInventory == nullptr)
            continue;
        if (reward.RewardItem->isItemInInventory)
            itemInventory->AddCurrentItemToInventory(*reward.RewardItem);
        else
            itemInventory->AddItem(*reward.RewardItem);
    }
    if (GameCurrency* wallet = GameCurrency::Instance) {
        wallet->AddCoins(taskCoinReward);
        if (boilParts > 0) {
            wallet->AddBoilPart(boilParts);
            boilParts = 0;
        }
    }
}

// Takes one potion for each requirement, searching afresh each time because a removal may change
// the positions.
void TaskManager::TakeRequirement() {
    if (potionInventory == nullptr)
        return;
    for (const Requierment& r : taskRequirements) {
        const int position = PotionFor(r);
        if (position < 0)
            continue;
        // Cleared before the removal call, so the next search passes over this potion even if its
        // entry stays in the list.
        potionInventory->existingPotions[static_cast<std::size_t>(position)].isPotionInInventory =
            false;
        potionInventory->RemovePotioneIfZero(position);
    }
}

void TaskManager::OnTaskButtonClick(std::int32_t) {
    Play("ButtonClick");
    Show(CharacterSpriteAnim, false);
    Show(RequirementUI, true);
    if (RequirementUI == nullptr)
        return;
    Node* one = RequirementUI->Child(1);
    Node* two = RequirementUI->Child(2);
    auto fill = [this](Node* image, const Requierment& r) {
        if (image == nullptr || r.RequiredPotion == nullptr)
            return;
        SetPicture(image, r.RequiredPotion->Image);
        SetText(image->Child(0), r.RequiredPotion->Name);
        // The lowest quality taken, so the player knows how well to brew it.
        const std::size_t level = static_cast<std::size_t>(std::max(r.RequirementLevel, 0));
        Node* badge = image->Child(1);
        Show(badge, level >= 1 && level <= qualityRank.size());
        if (level >= 1 && level <= qualityRank.size())
            SetPicture(badge, qualityRank[level - 1]);
        // ...and in words under the name, since a badge alone does not say "or better".
        SetText(image->Child(2), QualityText(r.RequirementLevel));
    };
    if (taskRequirements.size() == 1) {
        Show(one, true);
        Show(two, false);
        fill(one != nullptr ? one->Child(0) : nullptr, taskRequirements[0]);
    } else if (taskRequirements.size() == 2) {
        Show(one, false);
        Show(two, true);
        fill(two != nullptr ? two->Child(0) : nullptr, taskRequirements[0]);
        fill(two != nullptr ? two->Child(1) : nullptr, taskRequirements[1]);
    }
}

void TaskManager::OnRewardButtonClick(std::int32_t) {
    Play("ButtonClick");
    Show(CharacterSpriteAnim, false);
    Show(RewardUI, true);
    if (RewardUI == nullptr)
        return;
    // Every ingredient the task gives has its slot (the content is checked at start to give no
    // more than the panel holds); slots beyond them are hidden.
    const std::vector<Node*>& slots = rewardItemSlots;
    std::size_t shown = 0;
    for (const Reward& reward : taskRewards) {
        if (reward.RewardItem == nullptr || shown >= slots.size() || slots[shown] == nullptr)
            continue;
        Node* item = slots[shown++];
        Show(item, true);
        SetPicture(item, reward.RewardItem->Icon);
        SetText(item->Child(0), reward.RewardItem->Name);
    }
    for (std::size_t i = shown; i < slots.size(); ++i)
        Show(slots[i], false);
    // As the wallet will pay it: parts a cauldron at its largest cannot use show as coins.
    const GameCurrency::Payout pays = Payable();
    if (Node* coins = RewardUI->Child(2))
        SetText(coins->Child(0), std::to_string(pays.coins));
    if (Node* parts = RewardUI->Child(3)) {
        Show(parts, pays.boilParts > 0);
        if (pays.boilParts > 0)
            SetText(parts->Child(0), std::to_string(pays.boilParts));
    }
}

void TaskManager::OnRecipeButtonClick(std::int32_t) {
    Log("CLICL ON RECIPY");
    Play("ButtonClick");
    Show(CharacterSpriteAnim, false);
    Show(RecipeUI, true);
    if (taskRequirements.empty() || taskRequirements[0].RequiredPotion == nullptr ||
        RecipeUI == nullptr) {
        return;
    }
    FinalResultFormula& recipe = *taskRequirements[0].RequiredPotion;
    recipe.IsDiscovered = true;
    SetText(RecipeUI->Child(1), recipe.Name);
    FillRecipeRow(recipe);
    // Reading it here counts as knowing it, in the book and in the achievements alike, so the
    // panel says so; and a recipe the cauldron has too few plates for says what it needs.
    const int plates = BoilingIngridients::amountOfBoilPlates;
    const std::string howTo =
        recipe.AmountOfIngridients > plates
            ? "Needs a " + std::to_string(recipe.AmountOfIngridients) +
                  "-plate cauldron: boil parts make yours bigger. You know it now."
            : std::string("Lay these on the cauldron plates. You know this recipe now.");
    SetText(RecipeUI->Find("HowTo"), howTo);
}

void TaskManager::FillRecipeRow(const FinalResultFormula& recipe) {
    Node* row = RecipeUI->Child(2);
    const int count = recipe.AmountOfIngridients;
    if (row == nullptr || count < 2 || count > 4)
        return;
    // Read as a sum: the ingredients to lay, joined by "+", then "=" and the potion they make,
    // so that the potion is not taken for a third thing to lay.
    const Item* ingredients[] = {recipe.FirstIngridient, recipe.SecondIngridient,
                                 recipe.ThirdIngridient, recipe.ForthIngridient};
    const char* slots[] = {"First", "Second", "Third", "Forth"};
    const char* joins[] = {nullptr, "Plus1", "Plus2", "Plus3"};
    for (int i = 0; i < 4; ++i) {
        Node* slot = row->Find(slots[i]);
        const bool used = i < count && ingredients[i] != nullptr;
        Show(slot, used);
        if (used)
            SetPicture(slot, ingredients[i]->Icon);
        if (joins[i] != nullptr)
            Show(row->Find(joins[i]), used);
    }
    SetPicture(row->Find("Potion"), recipe.Image);
    float width = 0.0f;
    int shown = 0;
    for (std::size_t i = 0; i < row->ChildCount(); ++i) {
        const Node* child = row->Child(i);
        if (child != nullptr && child->ActiveSelf()) {
            width += child->rect.sizeDelta.x;
            ++shown;
        }
    }
    if (const auto* layout = row->GetComponent<LayoutGroup>(); layout != nullptr && shown > 1)
        width += layout->spacing * static_cast<float>(shown - 1);
    const float scale =
        width > 0.0f ? std::min(kRecipeRowScale, kRecipeRowMaxWidth / width) : kRecipeRowScale;
    row->rect.localScale = {scale, scale};
}

void TaskManager::CloseRequirement() {
    Play("ButtonClick2");
    Show(CharacterSpriteAnim, true);
    Show(RequirementUI, false);
}

void TaskManager::CloseReward() {
    Play("ButtonClick2");
    Show(CharacterSpriteAnim, true);
    Show(RewardUI, false);
}

void TaskManager::CloseRecipe() {
    Play("ButtonClick2");
    Show(CharacterSpriteAnim, true);
    Show(RecipeUI, false);
}

}  // namespace cauldron
