#pragma once

#include <cstdint>
#include <vector>

#include "core/FinalResultFormula.h"
#include "core/Potion.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/ListWindow.h"
#include "platform/Picture.h"
#include "platform/RunState.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class AudioManager;
class FlashNotice;
class Button;
class Node;
class ProgressOfMakingPotine;

// The panel of the brewed potions the player owns. Potions do not stack: each has an entry of
// its own with its picture and a badge for its quality. An entry's menu sends the potion back
// to the cauldron as an ingredient of a further brew.
//
// An entry (and the template, the first child of the scroll content) has: child 0 the potion's
// picture, child 1 the quality badge, child 2 the button that opens the menu, child 3 the menu
// (child 0 the boil button, child 1 the exit button). Nothing leaves existingPotions while the
// game runs, so a potion's position is a stable key here and for the sell shop.
//
// A collection may run to many thousands of potions, far more than the list shows at once:
// only the owned potions whose places lie in or near the list's view have entries, made as they
// scroll into view and dropped as they leave it. The list's layout keeps room for the others,
// so its length and scrolling are those of the whole collection.
class UI_PotionInventory : public ComponentOf<UI_PotionInventory> {
  public:
    using BoilHandler = Event<Potion&>;

    // A potion was taken out of the panel and sent to the cauldron.
    BoilHandler OnPotionAddedToBoil;
    RunState<Node*> ItemTemplate;
    RunState<Node*> g;
    AudioManager* audioManager = nullptr;
    // Says why a tap is refused while the cauldron boils.
    FlashNotice* notice = nullptr;
    Node* InventoryScrollView = nullptr;
    ProgressOfMakingPotine* progressPotione = nullptr;
    // Every potion placed here since the game started, in order of arrival; the ones still
    // owned have isPotionInInventory set, and only those are saved.
    RunState<std::vector<Potion>> existingPotions;
    // Element k is the entry of existingPotions[k], whatever the entries' order on screen; null
    // while that potion is out of the list's view or no longer owned.
    RunState<std::vector<Node*>> UIInventoryItems;
    // The badge of quality n at n - 1.
    std::vector<Picture> qualityRank;
    RunState<Button*> dropButton;
    RunState<Button*> boilButton;
    RunState<Button*> exitButton;
    SaveRequest saveLoadManager;

    void Start() override;
    // Follows the list's scrolling with the entries.
    void Update() override;

    // A new potion from the recipe of the brew just taken, with the quality and value that
    // recipe holds now.
    void AddPotioneToInventory(FinalResultFormula& result);
    // A potion that comes back to the shelf (taken back off a plate): owned again, at the end.
    void AddPotion(Potion potion);
    // Hides the entry at a position and moves it behind the others; the caller marks the potion
    // as no longer owned.
    void RemovePotioneIfZero(int itemIndex);

    // Entry and menu buttons; each takes the potion's position.
    void OnDropButtonClicked(int itemIndex);
    void OnBoilButtonPressed(int itemIndex);
    void OnExitButtonPressed(int itemIndex);

    // The badge for a quality; empty for a level outside the badges.
    Picture BadgeFor(std::int32_t qualityLvl) const;

    // Entries kept on each side of the view, so that a short scroll shows ready entries.
    static constexpr std::size_t kSpareEntries = ListWindow::kDefaultSpare;

  private:
    Node& MakeEntry(std::size_t position);
    Node* MenuOf(int position) const;
    // Makes and drops entries so that exactly the owned potions in or near the view have one,
    // in order, with the room of the others before and after them in the layout.
    void FollowView();

    // The positions of the owned potions, in the order the list shows them.
    RunState<std::vector<std::size_t>> shown_;
    bool shownStale_ = true;
    RunState<ListWindow> window_;
};

}  // namespace cauldron
