#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "core/TutorialDialogue.h"
#include "platform/Component.h"
#include "platform/RunState.h"
#include "platform/Vector.h"

namespace cauldron {

class Animator;
class AudioManager;
class AudioSource;
class CharacterScrollSelect;
class Label;
class Node;
class PotionRecipes_UI;
class ProgressOfMakingPotine;
class SaveLoadManager;
class ScrollView;
class UI_Inventory;
struct FinalResultFormula;
struct Item;

// The guided tour of the first launch: lines typed into a text box, an arrow at what each step
// is about, two mixes of ingredients to brew, and the one menu each step lets open. Later
// launches skip it. The panels, shops, books and the roster read the class-wide values to
// refuse menus while it runs, and call its hooks when their menus open and close.
class Tutorial : public ComponentOf<Tutorial> {
  public:
    enum class MenuOpenPermissions : std::int32_t {
        None = 0,
        Recipes = 1,
        SellShop = 2,
        Quests = 3
    };

    // Preference key: the number of the next launch; absent means 1.
    static constexpr const char* kOpensKey = "AmountOfOpensGame";

    static bool InTutorial;
    static std::int32_t AmountOfOpensGame;
    static MenuOpenPermissions MenuOpenPermission;

    Vector3 normalBottomTextPos;
    bool isEndedSentence = true;
    std::int32_t sentenceId = 1;
    Label* dialogueBottomText = nullptr;
    Label* dialogueText = nullptr;
    RunState<std::queue<std::string>> sentences;
    bool useBottom = false;
    Node* ArrowUI = nullptr;
    Node* ButtonNextDialogue = nullptr;
    Node* TextTemplate = nullptr;
    Node* TextTemplateBottom = nullptr;
    AudioManager* audioManager = nullptr;
    AudioSource* audioSource = nullptr;
    UI_Inventory* inventory = nullptr;
    ScrollView* itemsScrollView = nullptr;
    std::vector<Item*> itemsToMakeHealth;
    std::vector<Item*> itemsToMakeUnsuccessful;
    std::string lastSentence;
    ProgressOfMakingPotine* progressPotion = nullptr;
    float textTypeSpeed = 0.02f;
    std::vector<TutorialDialogue> tutorialDialogue;
    UI_Inventory* ui_Inventory = nullptr;
    PotionRecipes_UI* recipes_UI = nullptr;
    CharacterScrollSelect* characterScrollSelect = nullptr;
    SaveLoadManager* saveLoadManager = nullptr;
    RunState<Animator*> arrowAnim;
    // Where the arrow stands for each of its flags (TutorialScript::kArrowFlags).
    std::vector<Vector2> arrowPlaces;
    // The "tap to go on" marks of the two boxes: shown while the tap target is.
    std::vector<Node*> tapHints;
    // Set by the scene for scripted runs and tests that start past the tour: the launch is
    // counted as usual, but the tour does not run even on the first launch.
    bool skip = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The tap target's click: finishes the line being typed, or shows the next one.
    void DisplayNextSentence();

    // Hooks the menus call while the tour runs.
    void CloseDiscoveryMenu();
    void RecipeMenu();
    void OpenSellShop();
    void CloseSellShop();
    void OpenQuests();

    // Whether the tour lets this menu open now (always true when it is not running).
    static bool Permits(MenuOpenPermissions menu) {
        return !InTutorial || MenuOpenPermission == menu;
    }

    // Handlers of the brew controller's events.
    void PotionBoilingStartNextStep(FinalResultFormula& formula);
    void UnsuccessfulPotionBoiling(FinalResultFormula& f);
    void PotionBoiled(Component* sender);
    void UnsuccessfulPotionBoiled(Component* sender);
    void OnPotionTake(int a);
    void UnsuccesfulPotionTake(int a);

  private:
    void ShowDialogue();
    void SceneHighlighting();
    void EndDialogue();
    void NextStep();
    void ShowArrow();
    void HideArrow();
    void SetArrowFlag(const char* flag, bool value);
    void PlaceArrow();
    void SetItemsScrolling(bool on);
    void SetTapTarget(bool shown);
    Label* LabelInUse() const { return useBottom ? dialogueBottomText : dialogueText; }
    const TutorialDialogue* Step() const;
    bool StepWaits() const;
    Routine TextTyping(std::string sentence);
    Routine PlayTypingSound();
    // Steps 7 and 8: the failed brew taken and its discovery window closed, in either order.
    bool InFailedBrewPair() const;

    // The flag the arrow points by, to place it when a step shows it.
    std::string arrowFlag_;
    bool failedBrewTaken_ = false;
    bool discoveryClosed_ = false;
};

}  // namespace cauldron
