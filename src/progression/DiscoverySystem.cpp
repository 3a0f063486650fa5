/*
 * Reveals one ingredient of a recipe after an unsuccessful brew and shows it in a window. Start
 * lists for each item the recipe places that use it and subscribes to the brewing event. The event
 * draws a brewed item with a hidden place, ChosePotionToDiscover draws one of its places, and
 * ItemDiscovered marks it in both item and recipe, shows or queues it, and saves. Results that
 * arrive while the window is open wait in pending_, which CloseDiscoveryMenu takes from the front.
 * Both draws share numsToExlude, so it is cleared whenever one ends.
 */
#include "progression/DiscoverySystem.h"

#include <algorithm>
#include <string>

#include "brewing/BoilingIngridients.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/FlashNotice.h"
#include "core/Inventory.h"
#include "core/PotioneInventory.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// The window's children, by sibling index.
constexpr std::size_t kIngredientIcon = 2;
constexpr std::size_t kRecipeImage = 3;
constexpr std::size_t kFirstSlot = 4;
constexpr std::size_t kSecondSlot = 5;
// The third and fourth slots each have a lead, shown and hidden together with the slot.
constexpr std::size_t kThirdLead = 6;
constexpr std::size_t kThirdSlot = 7;
constexpr std::size_t kFourthLead = 8;
constexpr std::size_t kFourthSlot = 9;
// ShowNothingLeft hides the whole run from kIngredientIcon to this one, children 2 to 10, so these
// indices must stay unbroken and this one last.
constexpr std::size_t kRecipeName = 10;

void SetShown(Node* window, std::size_t child, bool shown) {
    if (Node* node = window != nullptr ? window->Child(child) : nullptr)
        node->SetActive(shown);
}

}  // namespace

// False for an item that no recipe uses, so such an item is passed over in the draw.
bool DiscoverySystem::HasUnrevealedPlace(const Item& item) {
    return std::any_of(item.PotionsWhereIngridient.begin(), item.PotionsWhereIngridient.end(),
                       [](const Item::DiscoveredPotion& p) { return !p.IngridientDiscovered; });
}

void DiscoverySystem::Start() {
    menus = MenuManager::Find(GetScene());
    // The flag keeps a repeated Start from subscribing twice, which would reveal two ingredients
    // for one failed brew.
    if (progress != nullptr && !subscribed_) {
        progress->OnUnsuccessfulPotionMake.Subscribe<&DiscoverySystem::OnUnsuccessfulPotionMade>(
            this);
        subscribed_ = true;
    }
    BuildRecipePlaces();
}

// The brewing component may be destroyed before this one, and its event is then left alone.
void DiscoverySystem::OnDestroy() {
    if (progress != nullptr && subscribed_ && !progress->IsDestroyed()) {
        progress->OnUnsuccessfulPotionMake.Unsubscribe<&DiscoverySystem::OnUnsuccessfulPotionMade>(
            this);
    }
    subscribed_ = false;
}

// Derives each item's places from the recipes' own flags, so those flags must be in their final
// state before this runs. A recipe discovered as a whole counts all its places as known, whatever
// its single flags say.
void DiscoverySystem::BuildRecipePlaces() {
    items = inventory != nullptr ? inventory->allItemsList : std::vector<Item*>{};
    potions = potioneInventory != nullptr ? potioneInventory->potioneList
                                          : std::vector<FinalResultFormula*>{};
    for (Item* item : items) {
        // Emptied first, so that building again does not list a place twice.
        item->PotionsWhereIngridient = {};
        for (FinalResultFormula* recipe : potions) {
            // Every slot is looked at: the unsuccessful recipe has none set, and a slot past the
            // recipe's size names no ingredient in authored content.
            const Item* slots[] = {recipe->FirstIngridient, recipe->SecondIngridient,
                                   recipe->ThirdIngridient, recipe->ForthIngridient};
            const bool known[] = {recipe->FristItemDiscovered, recipe->SecondItemDiscovered,
                                  recipe->ThirdItemDiscovered, recipe->ForthItemDiscovered};
            for (int s = 0; s < 4; ++s) {
                // The first two slots are read whatever the size. With three ingredients, s = 2
                // passes and s = 3 stops the loop; with two, it stops at s = 2.
                if (s >= 2 && s >= recipe->AmountOfIngridients)
                    break;
                if (slots[s] == item) {
                    // An ingredient in two slots of a recipe gets two pairs, in slot order;
                    // ItemDiscovered relies on both.
                    item->PotionsWhereIngridient.push_back(
                        {recipe, known[s] || recipe->IsDiscovered});
                }
            }
        }
    }
}

// Draws evenly from the numbers below the range that are not excluded, or returns -1 when none is
// left. Excluding 1 from a range of 3 leaves 0 and 2, and the draw is between those two.
int DiscoverySystem::GiveMeANumber(const std::vector<int>& exludeNums, int rangeOfRandom) {
    std::vector<int> candidates;
    for (int n = 0; n < rangeOfRandom; ++n) {
        if (std::find(exludeNums.begin(), exludeNums.end(), n) == exludeNums.end())
            candidates.push_back(n);
    }
    if (candidates.empty())
        return -1;
    // The game's one seeded generator, so that a run started with --seed reveals the same.
    const int index = GetPlatform().random.Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(index)];
}

// Draws a number from 0 to count - 1 and excludes it from the next draws. Repeated calls therefore
// give each number at most once and then -1, which is what ends the loops of both callers. An
// empty list gives -1 at once.
int DiscoverySystem::PickNumber(int count) {
    int n = -1;
    if (numsToExlude.empty()) {
        n = count > 0 ? GetPlatform().random.Range(0, count) : -1;
    } else {
        n = GiveMeANumber(numsToExlude, count);
    }
    if (n >= 0)
        numsToExlude.push_back(n);
    return n;
}

// Tries the brewed items in random order until one has a hidden place. If only item 1 of three has
// one, the draws may go 2, 0, 1; when none has, the fourth draw gives -1 and the player is told
// that nothing is left.
void DiscoverySystem::OnUnsuccessfulPotionMade(const std::vector<Item*>& brewed,
                                               int NumberToExlude) {
    numsToExlude.clear();
    if (NumberToExlude != kNothingTried)
        numsToExlude.push_back(NumberToExlude);
    const int count = static_cast<int>(brewed.size());
    for (;;) {
        const int n = PickNumber(count);
        if (n < 0) {
            GetPlatform().log.Log("All items discovered");
            numsToExlude.clear();
            // A pending entry with null pointers stands for this message; ShowReveal turns it back
            // into ShowNothingLeft.
            if (WindowOpen())
                pending_.push_back(Pending{nullptr, nullptr});
            else
                ShowNothingLeft();
            return;
        }
        Item* item = brewed[static_cast<std::size_t>(n)];
        if (item != nullptr && HasUnrevealedPlace(*item)) {
            // Cleared because the next draw numbers the item's places, not the brewed items.
            numsToExlude.clear();
            ChosePotionToDiscover(*item, kNothingTried);
            return;
        }
    }
}

// The same kind of draw, over the places of one item. Coming from a failed brew it is sure to find
// a hidden one, as HasUnrevealedPlace has just said so; for an item with none it only logs and
// opens no window.
void DiscoverySystem::ChosePotionToDiscover(Item& item, int NumberToExlude) {
    numsToExlude.clear();
    if (NumberToExlude != kNothingTried)
        numsToExlude.push_back(NumberToExlude);
    const int count = static_cast<int>(item.PotionsWhereIngridient.size());
    for (;;) {
        const int k = PickNumber(count);
        if (k < 0) {
            numsToExlude.clear();
            GetPlatform().log.Log("All items in " + item.Name + " discovered");
            return;
        }
        const Item::DiscoveredPotion pair =
            item.PotionsWhereIngridient[static_cast<std::size_t>(k)];
        if (!pair.IngridientDiscovered) {
            numsToExlude.clear();
            ItemDiscovered(pair, item);
            return;
        }
    }
}

void DiscoverySystem::ItemDiscovered(Item::DiscoveredPotion discoveredPotion, Item& item) {
    FinalResultFormula* recipe = discoveredPotion.Potion;
    if (recipe == nullptr)
        return;
    // An ingredient that fills two slots of one recipe has a pair for each; marking the first
    // pair and the first slot every time would reveal the same slot again and again and leave
    // the other unknown for good. So the first of them not known yet is the one revealed.
    Item::DiscoveredPotion* target = nullptr;
    // With the item in slots one and three and slot one known, the first pair becomes the target,
    // the second replaces it because it is still hidden, and the loop stops there.
    for (Item::DiscoveredPotion& pair : item.PotionsWhereIngridient) {
        if (pair.Potion != recipe)
            continue;
        if (target == nullptr || (target->IngridientDiscovered && !pair.IngridientDiscovered))
            target = &pair;
        if (!target->IngridientDiscovered)
            break;
    }
    if (target != nullptr)
        *target = Item::DiscoveredPotion{recipe, true};
    struct SlotRef {
        Item* ingredient;
        bool* known;
    };
    // Pointers to the recipe's own flags, so that the mark set below lands in the recipe and not
    // in a copy.
    const SlotRef slots[] = {{recipe->FirstIngridient, &recipe->FristItemDiscovered},
                             {recipe->SecondIngridient, &recipe->SecondItemDiscovered},
                             {recipe->ThirdIngridient, &recipe->ThirdItemDiscovered},
                             {recipe->ForthIngridient, &recipe->ForthItemDiscovered}};
    // The same choice as among the pairs, now among the slots. The pairs were built in slot order,
    // so both come to the same place and the item's list agrees with the recipe without being
    // rebuilt.
    bool* mark = nullptr;
    for (int s = 0; s < 4; ++s) {
        if (s >= 2 && s >= recipe->AmountOfIngridients)
            break;
        if (slots[s].ingredient != &item)
            continue;
        if (mark == nullptr || (*mark && !*slots[s].known))
            mark = slots[s].known;
        if (!*mark)
            break;
    }
    if (mark != nullptr)
        *mark = true;
    recipe->IsOneIngridientDiscovered = true;

    // Of several reveals in a row, the first opens the window and the others queue behind it.
    if (WindowOpen())
        pending_.push_back(Pending{&item, recipe});
    else
        ShowReveal(&item, recipe);
    // The flags are already set by now, so a reveal still waiting in the queue is saved as well.
    saveLoadManager.SaveGame();
}

bool DiscoverySystem::WindowOpen() const {
    return DiscoveredPotionMenu != nullptr && DiscoveredPotionMenu->ActiveSelf();
}

// Fills the window for one reveal and only then opens it. Null for either argument means there was
// nothing left to reveal.
void DiscoverySystem::ShowReveal(Item* shownItem, FinalResultFormula* recipe) {
    if (shownItem == nullptr || recipe == nullptr) {
        ShowNothingLeft();
        return;
    }
    Item& item = *shownItem;
    Node* window = DiscoveredPotionMenu;
    if (auto* icon = Node::ChildComponent<Image>(window, kIngredientIcon))
        icon->picture = item.Icon;
    if (auto* image = Node::ChildComponent<Image>(window, kRecipeImage))
        image->picture = recipe->Image;
    // ShowNothingLeft may have hidden these the last time.
    for (std::size_t c : {kIngredientIcon, kRecipeImage, kFirstSlot, kSecondSlot, kRecipeName})
        SetShown(window, c, true);
    // The flags are read when the window is filled, not when the reveal was queued: if two reveals
    // of one recipe wait, the first to be shown already has both ingredients uncovered.
    FillSlot(kFirstSlot, recipe->FirstIngridient, recipe->FristItemDiscovered);
    FillSlot(kSecondSlot, recipe->SecondIngridient, recipe->SecondItemDiscovered);
    // A four-ingredient recipe needs the third slot as well as the fourth.
    const bool third = recipe->AmountOfIngridients == 3 || recipe->AmountOfIngridients == 4;
    SetShown(window, kThirdLead, third);
    SetShown(window, kThirdSlot, third);
    if (third)
        FillSlot(kThirdSlot, recipe->ThirdIngridient, recipe->ThirdItemDiscovered);
    const bool fourth = recipe->AmountOfIngridients == 4;
    SetShown(window, kFourthLead, fourth);
    SetShown(window, kFourthSlot, fourth);
    if (fourth)
        FillSlot(kFourthSlot, recipe->ForthIngridient, recipe->ForthItemDiscovered);
    if (auto* name = Node::ChildComponent<Label>(window, kRecipeName))
        name->text = recipe->Name;
    if (IngredientName != nullptr)
        IngredientName->text = item.Name;
    if (RevealedNote != nullptr)
        RevealedNote->SetActive(true);
    if (NothingLeftNote != nullptr)
        NothingLeftNote->SetActive(false);
    // A reveal may belong to a recipe the cauldron cannot brew yet: it says so, rather than
    // leave the player laying a mix on too few plates.
    if (PlatesNote != nullptr) {
        const int plates = BoilingIngridients::amountOfBoilPlates;
        // A recipe of four on three plates shows the note; a recipe of three on three plates hides
        // it again.
        const bool needsMore = recipe->AmountOfIngridients > plates;
        PlatesNote->GetNode().SetActive(needsMore);
        if (needsMore) {
            PlatesNote->text = "Needs a " + std::to_string(recipe->AmountOfIngridients) +
                               "-plate cauldron: boil parts make yours bigger.";
        }
    }
    SetWindowShown(true);
}

// The icon needs both the known flag and an ingredient; an unknown or unset slot gets the question
// mark.
void DiscoverySystem::FillSlot(std::size_t child, Item* ingredient, bool known) const {
    if (auto* slot = Node::ChildComponent<Image>(DiscoveredPotionMenu, child)) {
        slot->picture = known && ingredient != nullptr ? ingredient->Icon : QuestionMark;
    }
}

void DiscoverySystem::ShowNothingLeft() {
    // Outside the tutorial a passing notice is enough. During it the window is used, because
    // closing the window is what reports back to the tutorial.
    if (notice != nullptr && !Tutorial::InTutorial) {
        notice->Show(kNothingNewText, "", FlashNotice::Tone::Note);
        return;
    }
    // A window that stayed shut would leave the player wondering whether the failed brew was
    // for nothing; it says so in words instead.
    for (std::size_t c = kIngredientIcon; c <= kRecipeName; ++c)
        SetShown(DiscoveredPotionMenu, c, false);
    if (RevealedNote != nullptr)
        RevealedNote->SetActive(false);
    if (NothingLeftNote != nullptr)
        NothingLeftNote->SetActive(true);
    SetWindowShown(true);
}

void DiscoverySystem::CloseDiscoveryMenu() {
    // A burst of reveals (a rewarded ad's on a failed brew) is one window to the tour, closed
    // when its last reveal is.
    if (Tutorial::InTutorial && tutorial != nullptr && pending_.empty())
        tutorial->CloseDiscoveryMenu();
    PlayCue(audioManager, "ButtonClick");
    // Closed before the next reveal is shown, so that each one opens the window anew through the
    // menu manager.
    SetWindowShown(false);
    if (!pending_.empty()) {
        // Copied and taken off the queue before it is shown: the erase destroys the front element,
        // and the menu callback may clear the queue.
        const Pending next = pending_.front();
        pending_.erase(pending_.begin());
        ShowReveal(next.item, next.recipe);
    }
}

// Opening asks the menu manager first, and a refusal leaves the window as it was. Closing tells
// the manager and then hides the window.
void DiscoverySystem::SetWindowShown(bool shown) {
    // Another menu taking the window's place also drops the reveals waiting to be shown: they
    // are kept in the recipe book all the same.
    if (shown && menus != nullptr && !menus->Open(kMenu, [this] {
            pending_.clear();
            Hide();
        }))
        return;
    if (!shown && menus != nullptr)
        menus->Closed(kMenu);
    if (shown && DiscoveredPotionMenu != nullptr)
        DiscoveredPotionMenu->SetActive(true);
    if (!shown)
        Hide();
}

// Only hides the window, without telling the menu manager, since the manager's own callback uses
// it too.
void DiscoverySystem::Hide() {
    if (DiscoveredPotionMenu != nullptr)
        DiscoveredPotionMenu->SetActive(false);
}

}  // namespace cauldron
