/*
 * Builds the rows of the achievements page, opens and closes it, and pays the rewards. Start
 * copies one row per achievement from the template; an opening then runs in two steps,
 * OpenAchivements_Start refreshing the rows and OpenAchivements_End showing the page, after which
 * Update scrolls it for up to two frames. TakeReward fills the pop-up, pays through GiveReward,
 * sets IsRewarded and saves. Achivements and achivementsUI are read with the same index, so their
 * order must stay the same. Counts of known recipes are taken afresh from the recipes rather than
 * stored.
 */
#include "progression/Achivements_UI.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/ButtonExtension.h"
#include "core/FinalResultFormula.h"
#include "core/GameCurrency.h"
#include "core/Item.h"
#include "core/RewardText.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/DebugLog.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "trade/UI_Inventory.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

const char* Flag(bool value) {
    return value ? "True" : "False";
}

// With three recipes, two known is not complete and three is. A collection without recipes
// compares 0 with 0 and so is complete from the start, which is how a gift becomes payable.
bool Complete(const Achivement& a, int known) {
    return static_cast<std::size_t>(known) == a.PotionsInAchivement.size();
}

}  // namespace

// Looks at the recipes alone, not at the rows, so the answer does not depend on Start having built
// them. An unpaid gift counts, since all_of is true for an empty list; a null recipe counts as
// unknown.
bool Achivements_UI::AnyRewardToTake() const {
    for (const Achivement* a : Achivements) {
        if (a == nullptr || a->IsRewarded)
            continue;
        const bool allKnown = std::all_of(
            a->PotionsInAchivement.begin(), a->PotionsInAchivement.end(),
            [](const FinalResultFormula* r) { return r != nullptr && r->IsDiscovered; });
        if (allKnown)
            return true;
    }
    return false;
}

void Achivements_UI::Play(const char* cue) const {
    if (audioManager != nullptr)
        audioManager->Play(cue);
}

// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
// The rows are checked as well as the achievements, because Start leaves without making rows when
// the scroll view or its template is missing.
bool Achivements_UI::Valid(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < Achivements.size() &&
           Achivements[static_cast<std::size_t>(index)] != nullptr &&
           static_cast<std::size_t>(index) < achivementsUI.size();
}

Node* Achivements_UI::PotionContainer(const Node* row) {
    const Node* holder = row != nullptr ? row->Child(3) : nullptr;
    const Node* view = holder != nullptr ? holder->Child(0) : nullptr;
    return view != nullptr ? view->Child(0) : nullptr;
}

Node* Achivements_UI::RewardArea(const Node* row) {
    return row != nullptr ? row->Child(4) : nullptr;
}

Node* Achivements_UI::TakeButton(const Node* row) {
    const Node* area = RewardArea(row);
    return area != nullptr ? area->Child(1) : nullptr;
}

// Two known of five reads "(2/5)"; a total of zero gives the gift wording instead.
void Achivements_UI::SetProgress(const Node* row, int known, std::size_t all) const {
    const Node* title = row != nullptr ? row->Child(2) : nullptr;
    if (auto* progress = Node::ChildComponent<Label>(title, 0)) {
        progress->text = all == 0 ? std::string(kGiftProgress)
                                  : "(" + std::to_string(known) + "/" + std::to_string(all) + ")";
    }
}

// Without a wallet the authored amounts stand. The row's line and the pop-up both ask here, so
// that they state a reward by the same rule.
GameCurrency::Payout Achivements_UI::Payable(const Achivement& a) {
    if (GameCurrency::Instance == nullptr)
        return {a.Reward.Coins, a.Reward.BoilPartsAmount};
    return GameCurrency::Instance->Payable(a.Reward.Coins, a.Reward.BoilPartsAmount);
}

void Achivements_UI::SetRewardText(const Node& row, const Achivement& a) {
    if (auto* pays = Node::ChildComponent<Label>(&row, 5)) {
        // Copied because a vector of Item pointers does not convert to a vector of pointers to
        // const Item.
        const std::vector<const Item*> items(a.Reward.RewardItem.begin(),
                                             a.Reward.RewardItem.end());
        const GameCurrency::Payout payout = Payable(a);
        pays->text = "Reward: " + RewardText(payout.coins, payout.boilParts, items);
    }
}

void Achivements_UI::Start() {
    menus = MenuManager::Find(GetScene());
    // Kept because TakeReward overwrites the label for a gift and needs the authored words back
    // for the next collection.
    if (rewardTitle != nullptr)
        collectionTitle_ = rewardTitle->text;
    if (AchivementScrollView == nullptr)
        return;
    AhivementTemplate = AchivementScrollView->Child(0);
    if (AhivementTemplate == nullptr)
        return;
    // The template is active while it is copied and hidden again after the loop, so that it does
    // not stand among the rows itself.
    AhivementTemplate->SetActive(true);
    for (std::size_t i = 0; i < Achivements.size(); ++i) {
        const Achivement* a = Achivements[i];
        g = &GetScene().Instantiate(*AhivementTemplate, *AchivementScrollView);
        // Added before the null check: an empty achievement still takes up a row, which keeps row
        // i matched to achievement i.
        achivementsUI.push_back(g);
        if (a == nullptr)
            continue;
        g->SetName(a->AchivementName);
        if (auto* title = Node::ChildComponent<Label>(g, 2)) {
            title->text = a->AchivementName;
            title->color = a->ColorOfName;
        }
        SetRewardText(*g, *a);
        Node* container = PotionContainer(g);
        // The entry template stays in the container as child 0, ahead of its copies; MarkKnown
        // counts on that when it looks for an entry.
        Node* entryTemplate = container != nullptr ? container->Child(0) : nullptr;
        int known = 0;
        if (entryTemplate != nullptr) {
            entryTemplate->SetActive(true);
            for (const FinalResultFormula* recipe : a->PotionsInAchivement) {
                Node& entry = GetScene().Instantiate(*entryTemplate, *container);
                entry.SetName(recipe->Name);
                Image* picture = Node::ChildComponent<Image>(&entry, 1);
                if (picture != nullptr)
                    picture->picture = recipe->Image;
                if (auto* name = Node::ChildComponent<Label>(entry.Child(1), 0))
                    name->text = recipe->Name;
                if (recipe->IsDiscovered) {
                    if (picture != nullptr)
                        picture->color = kKnown;
                    ++known;
                }
            }
            entryTemplate->SetActive(false);
        }
        if (Complete(*a, known))
            ShowReward(i);
        SetProgress(g, known, a->PotionsInAchivement.size());
    }
    AhivementTemplate->SetActive(false);
}

// The index must be valid in both lists and its achievement not null; Start and
// OpenAchivements_Start see to that before they call. The area is shown for a paid collection too,
// and only the button part is skipped.
void Achivements_UI::ShowReward(std::size_t index) {
    const Achivement& a = *Achivements[index];
    Node* row = achivementsUI[index];
    if (Node* area = RewardArea(row))
        area->SetActive(true);
    if (a.IsRewarded)
        return;
    Node* take = TakeButton(row);
    if (take == nullptr)
        return;
    take->SetActive(true);
    if (auto* button = take->GetComponent<Button>()) {
        // One binding at a time, however often the page opens: one tap pays once.
        button->RemoveAllListeners();
        ButtonExtension::AddEventListener<int>(*button, static_cast<int>(index),
                                               [this](int i) { TakeReward(i); });
    }
}

// Counts the discovered recipes afresh, as more may have become known since the rows were built.
// The count does not depend on the entries: a missing container or picture only leaves the colour
// unset. Calling it repeatedly is harmless, since it sets the same colour again.
int Achivements_UI::MarkKnown(std::size_t index) const {
    const Achivement& a = *Achivements[index];
    Node* container = PotionContainer(achivementsUI[index]);
    int known = 0;
    for (std::size_t k = 0; k < a.PotionsInAchivement.size(); ++k) {
        if (!a.PotionsInAchivement[k]->IsDiscovered)
            continue;
        ++known;
        // Child 0 is the entry template, so recipe 0 is at child 1 and recipe 4 at child 5.
        Node* entry = container != nullptr ? container->Child(k + 1) : nullptr;
        if (auto* picture = Node::ChildComponent<Image>(entry, 1))
            picture->color = kKnown;
    }
    return known;
}

// First half of opening: claims the menu, starts the animation and brings the rows up to date,
// while the page itself stays hidden until OpenAchivements_End. The click sounds before the
// checks, so a refused tap is still heard.
void Achivements_UI::OpenAchivements_Start() {
    Play("ButtonClick2");
    if (ProgressOfMakingPotine::isAllPlatesPlaced || Tutorial::InTutorial) {
        return;
    }
    // The callback is Hide and not CloseAchivements, so a menu that takes this one's place causes
    // no click sound and no second report to the menu manager.
    if (menus != nullptr && !menus->Open(kMenu, [this] { Hide(); }))
        return;
    if (TakeBookAnim != nullptr)
        TakeBookAnim->SetTrigger("LearnPotion");
    if (BookGlow != nullptr)
        BookGlow->SetActive(false);
    DebugLog& log = GetPlatform().log;
    // Bounded by both lists, since there are no rows at all when Start found no template.
    for (std::size_t i = 0; i < Achivements.size() && i < achivementsUI.size(); ++i) {
        const Achivement* a = Achivements[i];
        if (a == nullptr)
            continue;
        // The cauldron may have reached its largest since the rows were made.
        SetRewardText(*achivementsUI[i], *a);
        const int known = MarkKnown(i);
        const std::size_t all = a->PotionsInAchivement.size();
        if (Complete(*a, known)) {
            log.Log("amountOfPotions =" + std::to_string(all) +
                    "amountOfPotionsToAchivement= " + std::to_string(all));
            log.Log(Flag(a->IsRewarded));
            ShowReward(i);
        }
        SetProgress(achivementsUI[i], known, all);
    }
}

void Achivements_UI::OpenAchivements_End() {
    // Another menu opened while the alchemist took up the book: it has the screen now.
    if (menus != nullptr && !menus->IsOpen(kMenu))
        return;
    if (AchivementsHolder != nullptr)
        AchivementsHolder->SetActive(true);
    Play("TurnPage");
    // Counted down by Update, which makes one scroll pass per frame.
    scrollFrames_ = 2;
}

void Achivements_UI::Update() {
    if (scrollFrames_ <= 0)
        return;
    // A page closed before its frames ran out drops the rest; the next opening sets the count
    // again.
    if (AchivementsHolder == nullptr || !AchivementsHolder->ActiveInHierarchy()) {
        scrollFrames_ = 0;
        return;
    }
    --scrollFrames_;
    ShowWaitingReward();
}

void Achivements_UI::ShowWaitingReward() {
    Node* list = AchivementScrollView != nullptr ? AchivementScrollView->Parent() : nullptr;
    auto* view = list != nullptr ? list->GetComponent<ScrollView>() : nullptr;
    if (view == nullptr)
        return;
    // The rows are arranged before the scroll, which goes by where they stand.
    if (auto* layout = AchivementScrollView->GetComponent<LayoutGroup>())
        layout->Arrange();
    for (std::size_t i = 0; i < Achivements.size() && i < achivementsUI.size(); ++i) {
        const Achivement* a = Achivements[i];
        if (a == nullptr || a->IsRewarded || achivementsUI[i] == nullptr)
            continue;
        // MarkKnown is called for its count here; whitening the pictures again changes nothing.
        // The first match ends the search, so with rewards waiting in rows 2 and 5 the page goes
        // to row 2.
        if (Complete(*a, MarkKnown(i))) {
            view->BringToStart(*achivementsUI[i]);
            return;
        }
    }
    view->SetNormalizedPosition({0.0f, 0.0f});
}

// The player's own way out: it sounds the click and tells the menu manager that the page is
// closed, neither of which Hide does.
void Achivements_UI::CloseAchivements() {
    Play("ButtonClick");
    Hide();
    if (menus != nullptr)
        menus->Closed(kMenu);
}

// Gives the book back the glow that OpenAchivements_Start took away, and takes the reward pop-up
// down together with the page.
void Achivements_UI::Hide() {
    if (BookGlow != nullptr)
        BookGlow->SetActive(true);
    if (AchivementsHolder != nullptr)
        AchivementsHolder->SetActive(false);
    if (RewardMenu != nullptr)
        RewardMenu->SetActive(false);
}

void Achivements_UI::CloseRewardMenu() {
    Play("Win");
    if (RewardMenu != nullptr)
        RewardMenu->SetActive(false);
}

// Order matters here: the pop-up is filled before anything is paid, then the reward is given,
// marked and saved, and the button goes last.
void Achivements_UI::TakeReward(int index) {
    if (!Valid(index))
        return;
    const auto i = static_cast<std::size_t>(index);
    Achivement& a = *Achivements[i];
    // A stale tap (a button left bound to a row already paid) must not pay twice.
    if (a.IsRewarded)
        return;
    Play("ButtonClick");
    // Set for both kinds of reward, since the label may still hold the gift title from the one
    // before.
    if (rewardTitle != nullptr)
        rewardTitle->text = a.PotionsInAchivement.empty() ? kGiftTitle : collectionTitle_;
    if (RewardMenu != nullptr) {
        // Asked before GiveReward, because the wallet's answer may change once it has been paid.
        const GameCurrency::Payout pays = Payable(a);
        if (auto* coins = Node::ChildComponent<Label>(RewardMenu->Child(1), 0))
            coins->text = std::to_string(pays.coins);
        if (auto* parts = Node::ChildComponent<Label>(RewardMenu->Child(2), 0)) {
            parts->text = std::to_string(pays.boilParts);
            // A line of "0" parts would read as something lost.
            RewardMenu->Child(2)->SetActive(pays.boilParts > 0);
        }
        if (auto* items = Node::ChildComponent<Label>(RewardMenu->Child(3), 0)) {
            // Two items are listed with a comma and a space between them; a reward without items
            // leaves this empty, which hides the line below.
            std::string names;
            for (const Item* item : a.Reward.RewardItem)
                names += (names.empty() ? "" : ", ") + item->Name;
            items->text = names;
            Node& line = *RewardMenu->Child(3);
            line.SetActive(!names.empty());
            // The ingredients move up into the boil parts' place when there are none.
            if (!itemsAt_)
                itemsAt_ = line.rect.anchoredPosition;
            const Node* parts = RewardMenu->Child(2);
            // Put back to the remembered place when boil parts are shown, as an earlier reward
            // without them may have moved the line up.
            line.rect.anchoredPosition =
                parts != nullptr && !parts->ActiveSelf() ? parts->rect.anchoredPosition : *itemsAt_;
        }
        RewardMenu->SetActive(true);
    }
    GiveReward(index);
    a.IsRewarded = true;
    // In the same commit as the coins the reward paid (see Achivement).
    if (PreferenceStore* prefs = GetPlatform().prefs) {
        // The marks are one string of achievement names parted by line breaks: adding B to a
        // stored A gives A, a line break, then B. The new name is added to those read back, so
        // earlier marks are kept.
        std::string marks = prefs->GetString(Achivement::kRewardedKey);
        marks += (marks.empty() ? "" : "\n") + a.AchivementName;
        prefs->SetString(Achivement::kRewardedKey, marks);
    }
    saveLoadManager.SaveGame();
    if (Node* take = TakeButton(achivementsUI[i]))
        take->SetActive(false);
}

// Hands over the items, coins and boil parts without reading or setting IsRewarded. Paying once is
// TakeReward's rule, so a direct call pays every time it is made.
void Achivements_UI::GiveReward(int index) {
    if (!Valid(index))
        return;
    const Achivement& a = *Achivements[static_cast<std::size_t>(index)];
    Play("GiveCoins");
    if (itemInventory != nullptr) {
        for (Item* item : a.Reward.RewardItem) {
            if (item == nullptr)
                continue;
            // An item already in the inventory and one new to it go in by different calls.
            if (item->isItemInInventory) {
                itemInventory->AddCurrentItemToInventory(*item);
            } else {
                itemInventory->AddItem(*item);
            }
        }
    }
    if (GameCurrency::Instance != nullptr) {
        GameCurrency::Instance->AddCoins(a.Reward.Coins);
        if (a.Reward.BoilPartsAmount > 0)
            GameCurrency::Instance->AddBoilPart(a.Reward.BoilPartsAmount);
    }
}

}  // namespace cauldron
