#pragma once

#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "core/TutorialDialogue.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/RunState.h"
#include "platform/Vector.h"

namespace cauldron {

class Animator;
class AudioManager;
class AudioSource;
class CharacterScrollSelect;
class FlashNotice;
class Image;
class Label;
class MenuManager;
class Node;
class PotionRecipes_UI;
class ProgressOfMakingPotine;
class SaveLoadManager;
class ScrollView;
class UI_Inventory;
class UI_PotionInventory;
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
    // The tour's first boil, its lesson on the bubbles, is under way.
    static bool BubbleLesson;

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
    // The menu bar's medallions: drawn faint while the tour keeps their menu shut, and a tap on
    // one says so. `opens` is the permission that lets the menu open; none for the menus that
    // stay shut until the tour ends.
    struct Medallion {
        Image* image = nullptr;
        std::string menu;  // the menu's name at the menu manager
        std::optional<MenuOpenPermissions> opens;
        Color authored;
    };
    std::vector<Medallion> medallions;
    MenuManager* menus = nullptr;
    // Where the tour says what it refuses (optional).
    FlashNotice* notice = nullptr;
    // The potion panel: the selling step needs a potion to sell.
    UI_PotionInventory* potions = nullptr;
    // Set by the scene for scripted runs and tests that start past the tour: the launch is
    // counted as usual, but the tour does not run even on the first launch.
    bool skip = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The tap target's click: finishes the line being typed, or shows the next one.
    void DisplayNextSentence();

    // Starts the tour again from its first step on the workshop as it stands, resetting
    // nothing (the settings' "Replay the tour"); false while it runs already, or while a brew
    // is on the cauldron (said on screen).
    bool Replay();
    // A medallion of the menu bar was tapped (after its menu had its say).
    void OnMedallionTapped(std::size_t index);
    // A potion was sold at the stall.
    void SoldPotion();

    // Said when a menu the tour keeps shut is tapped, and when the stall closes unsold.
    static constexpr const char* kLockedText = "Not yet: the tour opens this in its turn.";
    static constexpr const char* kSellFirstText = "Sell a potion before you close the stall.";
    static constexpr const char* kCauldronBusyText =
        "Take the brew off the cauldron first: the tour starts at an empty one.";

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
    // The state a tour starts from, on a first launch and on a replay.
    void Begin();
    void Give(const std::vector<Item*>& items);
    void ShowMedallions();
    bool Locked(const Medallion& medallion) const;
    bool HasPotionToSell() const;

    // The flag the arrow points by, to place it when a step shows it.
    std::string arrowFlag_;
    bool failedBrewTaken_ = false;
    bool discoveryClosed_ = false;
    // A potion was sold while the stall stood open in its step.
    bool soldInStep_ = false;
    // This run of the tour is a replay on a workshop already played.
    bool replay_ = false;
};

}  // namespace cauldron
