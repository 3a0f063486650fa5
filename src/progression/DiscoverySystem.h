#pragma once

#include <vector>

#include "core/FinalResultFormula.h"
#include "core/Item.h"
#include "core/MenuManager.h"
#include "platform/Component.h"
#include "platform/Picture.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class AudioManager;
class FlashNotice;
class Inventory;
class Label;
class Node;
class PotioneInventory;
class ProgressOfMakingPotine;
class Tutorial;

// Teaches the player something from a failed brew: reveals, at random, one not yet known place
// of one of the brew's ingredients in a recipe, and shows it in the discovery window. At scene
// start it builds every ingredient's list of the recipe places it fills.
class DiscoverySystem : public ComponentOf<DiscoverySystem> {
  public:
    // The discovery window. Its children 2..10 are, in order: the revealed ingredient's icon,
    // the recipe's picture, the first and second slots, the lead to the third slot and the
    // slot, the lead to the fourth slot and the slot, and the recipe's name.
    Node* DiscoveredPotionMenu = nullptr;
    Picture QuestionMark;
    AudioManager* audioManager = nullptr;
    Inventory* inventory = nullptr;
    std::vector<Item*> items;
    // The numbers the search under way has tried; empty between searches.
    std::vector<int> numsToExlude;
    PotioneInventory* potioneInventory = nullptr;
    std::vector<FinalResultFormula*> potions;
    ProgressOfMakingPotine* progress = nullptr;
    // The first launch's tour, whose hooks hear of this menu while it runs.
    Tutorial* tutorial = nullptr;

    // The window's words around a reveal (shown with one) and the words that say a failed brew
    // had nothing left to teach (shown instead of the slots), and the revealed ingredient's name.
    Node* RevealedNote = nullptr;
    Node* NothingLeftNote = nullptr;
    Label* IngredientName = nullptr;
    // The short line over the workshop. A failed brew with nothing left to teach says so there,
    // as the other notices do, rather than in a window to close on every late-game failure;
    // the window says it only during the tour, which waits for the window to close, or when
    // there is no short line.
    FlashNotice* notice = nullptr;
    static constexpr const char* kNothingNewText = "Nothing new to learn from this failed brew.";
    // Under a revealed recipe of more ingredients than the cauldron has plates: what it takes
    // to brew it (optional).
    Label* PlatesNote = nullptr;
    // A reveal is progress the player must not lose to a crash before the potion is taken.
    SaveRequest saveLoadManager;
    MenuManager* menus = nullptr;
    // The game opens the window on its own, so the player answers it before any other menu.
    static constexpr MenuManager::Menu kMenu{"Discovery", true, false};

    // The number a search passes when it has tried nothing yet.
    static constexpr int kNothingTried = 99;

    void Start() override;
    void OnDestroy() override;

    // The answer to the brew controller's OnUnsuccessfulPotionMake.
    void OnUnsuccessfulPotionMade(const std::vector<Item*>& brewed, int NumberToExlude);
    // The discovery window's close button.
    void CloseDiscoveryMenu();
    // A random number in 0..rangeOfRandom-1 that is not in exludeNums; -1 when none is left.
    int GiveMeANumber(const std::vector<int>& exludeNums, int rangeOfRandom);
    void ChosePotionToDiscover(Item& item, int NumberToExlude);
    void ItemDiscovered(Item::DiscoveredPotion discoveredPotion, Item& item);

    // Whether any of the ingredient's recipe places is still unknown to the player.
    static bool HasUnrevealedPlace(const Item& item);

  private:
    // Builds every ingredient's recipe places from the loaded recipe flags.
    void BuildRecipePlaces();
    // The next number of a search over 0..count-1, or -1 when all are tried.
    int PickNumber(int count);
    void FillSlot(std::size_t child, Item* ingredient, bool known) const;
    void ShowNothingLeft();
    // Fills the window with a reveal (or, with no recipe, the words that nothing was left).
    void ShowReveal(Item* item, FinalResultFormula* recipe);
    bool WindowOpen() const;
    // Opens or closes the window through the menu manager.
    void SetWindowShown(bool shown);
    void Hide();

    bool subscribed_ = false;
    // A rewarded ad on a failed brew reveals twice at once; the second waits for the player to
    // close the first, or it would take the first one's place unseen. An entry without a
    // recipe says that nothing was left to learn.
    struct Pending {
        Item* item;
        FinalResultFormula* recipe;
    };
    std::vector<Pending> pending_;
};

}  // namespace cauldron
