#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Achivement.h"
#include "core/GameCurrency.h"
#include "core/MenuManager.h"
#include "platform/Component.h"
#include "platform/RunState.h"
#include "platform/Vector.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class Animator;
class AudioManager;
class Label;
class Node;
class UI_Inventory;

// The achievements book: one row per collection of recipes, with the collection's potions, how
// many of them are known, and once all are known the button that takes the reward, once. The
// page opens through the alchemist: tapping the book starts his reading animation, whose
// reading pose calls OpenAchivements_End.
//
// A row (copied from the first child of the scroll content) has: child 2 the title, whose
// child 0 is the progress "(known/all)"; child 3 -> child 0 -> child 0 the container of the
// potion entries, its child 0 the entry template; child 4 the reward area, hidden until the
// collection is complete, whose child 1 is the take-reward button. A potion entry's child 1 is
// the potion's picture, whose child 0 is its name. The reward pop-up shows the coins at child 1
// -> child 0 and the boil parts at child 2 -> child 0. Beyond that, a row's child 5 says what
// the reward pays, and the pop-up's child 3 -> child 0 names the ingredients given.
class Achivements_UI : public ComponentOf<Achivements_UI> {
  public:
    // Every channel at 255: the picture of a known recipe, as authored pictures are drawn.
    static constexpr Color kKnown{1.0f, 1.0f, 1.0f, 1.0f};

    SaveRequest saveLoadManager;
    UI_Inventory* itemInventory = nullptr;
    Node* AchivementsHolder = nullptr;
    Node* RewardMenu = nullptr;
    // Authored; the save restores IsRewarded in them before the rows are built.
    std::vector<Achivement*> Achivements;
    Node* AchivementScrollView = nullptr;
    // The alchemist's animation controller; "LearnPotion" starts his reading.
    Animator* TakeBookAnim = nullptr;
    Node* BookGlow = nullptr;
    AudioManager* audioManager = nullptr;
    RunState<Node*> AhivementTemplate;
    RunState<Node*> g;
    // The rows, one per achievement in Achivements order.
    RunState<std::vector<Node*>> achivementsUI;
    // One menu open at a time; found at start-up.
    RunState<MenuManager*> menus;
    static constexpr MenuManager::Menu kMenu{"Achievements"};

    // A collection of no recipes is a gift: its row says so instead of "(0/0)", and its pop-up
    // does not call it a completed collection.
    static constexpr const char* kGiftProgress = "Gift";
    static constexpr const char* kGiftTitle = "A gift for you!";

    // The pop-up's title, whose authored words are those of a completed collection (optional).
    Label* rewardTitle = nullptr;

    void Start() override;
    // The page, once shown, opens at the first reward that waits (at the top when none does).
    void Update() override;

    // Bound to the book: the alchemist takes it up, unless a brew or the tutorial is under way.
    void OpenAchivements_Start();
    // The alchemist's reading pose: the page opens.
    void OpenAchivements_End();
    void CloseAchivements();
    void CloseRewardMenu();
    // The take-reward button of row `index`: shows what it pays, pays it, saves.
    void TakeReward(int index);
    void GiveReward(int index);
    // Whether a collection is complete and its reward not yet taken.
    bool AnyRewardToTake() const;

  private:
    void Play(const char* cue) const;
    // Takes the page off the screen quietly, as another menu opening in its place does.
    void Hide();
    // Whitens the known recipes' pictures of row `index` and returns how many are known.
    int MarkKnown(std::size_t index) const;
    // A reward as the wallet will pay it now, and the row's line that says it.
    static GameCurrency::Payout Payable(const Achivement& a);
    static void SetRewardText(const Node& row, const Achivement& a);
    // Shows the reward area of a complete row and, unless paid, its bound take button.
    void ShowReward(std::size_t index);
    static Node* RewardArea(const Node* row);
    static Node* TakeButton(const Node* row);
    static Node* PotionContainer(const Node* row);
    void SetProgress(const Node* row, int known, std::size_t all) const;
    bool Valid(int index) const;

    // Scrolls the page to the first row whose reward waits, or to its top.
    void ShowWaitingReward();

    // Where the pop-up's ingredient line stands as authored.
    RunState<std::optional<Vector2>> itemsAt_;
    // The pop-up title's authored words.
    std::string collectionTitle_;
    // Frames left in which the page, just shown, is brought to the waiting reward: the rows
    // take their heights as the page first lays itself out.
    int scrollFrames_ = 0;
};

}  // namespace cauldron
