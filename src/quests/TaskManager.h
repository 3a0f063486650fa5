#pragma once

#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "core/Character.h"
#include "core/Dialogue.h"
#include "core/GameCurrency.h"
#include "core/Task.h"
#include "platform/Component.h"
#include "platform/Picture.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class Animator;
class AudioManager;
class AudioSource;
class Button;
class CharacterScrollSelect;
class FlashNotice;
class Label;
class Node;
struct FinalResultFormula;
class UI_Inventory;
class UI_PotionInventory;

// One visiting character's quest giver: shows the character's view when the roster picks it,
// types the character's lines, moves the current task through its stages, counts down the wait
// before the next task, checks the potion panel against the task, and pays the reward. The five
// characters of the first release are subclasses that differ only in their start-up (Zombie also
// loads the save's characters); a visitor added since is played by this base itself.
class TaskManager : public Component {
  public:
    using TaskStages = Character::TaskStages;

    TaskManager() = default;
    // A copy shares no routines, bindings or line queues.
    TaskManager(const TaskManager& other);
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TaskManager>(*this);
    }

    UI_PotionInventory* potionInventory = nullptr;
    UI_Inventory* itemInventory = nullptr;
    CharacterScrollSelect* characterScroll = nullptr;
    SaveRequest saveLoadManager;
    Character* character = nullptr;
    Character* CharacterToOpen = nullptr;
    Node* characterUI = nullptr;
    std::vector<Dialogue> characterDialogueInTasks;
    std::vector<Task> characterTasks;
    Dialogue lastDialogue;
    Task lastTask;
    std::queue<std::string> sentences;
    std::queue<std::string> sentencesAtFinish;
    // Absent until first built.
    std::optional<std::queue<std::string>> sentencesInProgress;
    Label* dialogueText = nullptr;
    float textTypeSpeed = 0.02f;
    Node* buttonToCompleteTask = nullptr;
    Node* buttonDiologue = nullptr;
    Node* RewardButton = nullptr;
    Node* TaskButton = nullptr;
    Node* RecipeButton = nullptr;
    Node* RewardUI = nullptr;
    Node* RequirementUI = nullptr;
    Node* RecipeUI = nullptr;
    Node* CompleteUI = nullptr;
    Node* DiologueUI = nullptr;
    // The dialogue box's "tap to go on", shown only while a tap there moves the lines on
    // (optional).
    Node* dialogueHint = nullptr;
    // The reward panel's ingredient slots in order, the first being RewardUI's child 1; the
    // panel shows one slot for each ingredient the task gives.
    std::vector<Node*> rewardItemSlots;
    Label* HoursReloadTask = nullptr;
    Node* CharacterSpriteAnim = nullptr;
    Label* TaskName = nullptr;
    std::vector<Requierment> taskRequirements;
    std::vector<Reward> taskRewards;
    std::string nameOfTask;
    std::int32_t taskCoinReward = 0;
    std::int32_t boilParts = 0;
    bool isTaskRequirementsFulFilled = false;
    // Minutes (not hours) since the current task was completed, as last computed.
    double elapsedHours = 0.0;
    double taskDelayInMinutes = 0.0;
    bool isEndedSentence = true;
    std::string lastSentence;
    Animator* animator = nullptr;
    // The quest giver's own typing voice.
    AudioSource* textTyping = nullptr;
    AudioManager* audioManager = nullptr;
    // The badge of quality n at n - 1, shown beside a required potion that asks for a quality.
    std::vector<Picture> qualityRank;
    // Where a paid reward is said on screen (optional).
    FlashNotice* notice = nullptr;

    // The countdown text for minutes still to wait: "1h 29m", "29m" under an hour, and the
    // seconds ("45s") in the last minute. A wait that has passed (a clock set forward) shows
    // "0m", never a negative time.
    static std::string CountdownText(double remainingMinutes);
    // How well a requirement asks a potion to be brewed: "any quality", "2★ or better", "4★".
    static std::string QualityText(std::int32_t level);
    // The line that says what the current task asks for, stars included ("Bring me: Swamp
    // Tonic (any quality)."); empty for a task without requirements.
    std::string RequestLine() const;

    void Start() override;
    // Keeps the "tap to go on" true to what a tap does, and the countdown of an open view
    // running: when it reaches its end the visitor comes back with the next task.
    void Update() override;

    virtual void ShowDialogue();
    virtual void ShowFinishDialogue();
    virtual void ShowInProgressDialogue();
    virtual void DisplayNextSentence();
    virtual void OpenTasksUI(const std::string& characterName);
    virtual void SetTaskProperties();
    virtual void SetLastTaskProperties();
    virtual void SetInUITaskProperties();
    virtual void CheckTaskRequirements();

    void CloseTask(Component* sender);
    void OnDiologueButtonClick(std::int32_t TaskID);
    void ReloadTasks();
    void EndDialogue();
    bool IsTaskRequirementsFulFilled() const;

    // Completion and the three information panels.
    void OnCompleteButtonClick(std::int32_t TaskID);
    void GiveReward();
    // The task's reward as the wallet will pay it now.
    GameCurrency::Payout Payable() const;
    void TakeRequirement();
    void OnTaskButtonClick(std::int32_t k);
    void OnRewardButtonClick(std::int32_t k);
    void OnRecipeButtonClick(std::int32_t k);
    void CloseRequirement();
    void CloseReward();
    void CloseRecipe();

  protected:
    // The part of the start-up every quest giver shares, before its own.
    void StartBase();
    // The typing voice and the roster subscription that end every quest giver's start-up.
    void TakeTypingSound();
    void SubscribeToRoster();

  private:
    Routine TextTyping(std::string sentence);
    void Play(const char* cue) const;
    void Log(const std::string& line) const;
    void StopTypingSound() const;
    void BindCompleteButton();
    // Whether a tap on the dialogue box would show more: finish the line being typed, or start
    // the next one.
    bool TapGoesOn() const;
    void ShowHint();
    // The in-progress lines: the reminders (when asked for) and the request, or the line that
    // says the task can be handed in.
    void FillInProgressLines(bool withReminders);
    // The current task's properties and its requirement check, as the view needs them before
    // its lines are chosen.
    void LoadTask();
    void KeepTaskInRange();
    // Elapsed minutes since TaskDelay into elapsedHours, and the countdown written.
    void ShowCountdown();
    // The potion of the panel that the check would give to a requirement, or -1.
    int PotionFor(const Requierment& requirement) const;
    void FillQueue(std::queue<std::string>& queue, std::vector<std::string> Dialogue::*lines) const;
    void CopyTask(const Task& task);
    void FillRecipeRow(const FinalResultFormula& recipe);

    // When the countdown was last written, in real seconds.
    double countdownShownAt_ = 0.0;
};

// Gives a quest giver subclass its Clone by copy construction.
template <typename T>
class QuestGiverOf : public TaskManager {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace cauldron
