/*
 * Carries one brew at a time from the first ingredient laid to the potion taken, announcing its
 * steps as events. OnItemNameToAdd or the boil button leads to StartBrew, which settles recipe,
 * price and length, and then to the timer; the timer's end raises OnPotionBoiled, and the
 * mini-game's callback reveals the recipe and shows the result card. A reward can cut the timer
 * short, while ResumeBoil and ShowWaitingResult enter the same path midway. NameOfIngridients and
 * potionPrices are filled side by side, and finalResult points at a recipe record that the brew
 * writes to.
 */
#include "brewing/ProgressOfMakingPotine.h"

#include <algorithm>

#include "ads/RewardAd.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/MiniGameWhenBoil.h"
#include "core/AudioManager.h"
#include "core/Inventory.h"
#include "core/PotioneInventory.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

// One flag for every instance, set by StartBrew and TakeOver; while it is true, Withdraw and the
// boil button do nothing.
bool ProgressOfMakingPotine::isAllPlatesPlaced = false;

void ProgressOfMakingPotine::Awake() {
    // A new scene starts with nothing on the plates, whatever an earlier scene left.
    isAllPlatesPlaced = false;
}

// The static flag would outlive this object, and the advert's event holds a pointer to it that a
// later reward must not follow.
void ProgressOfMakingPotine::OnDestroy() {
    isAllPlatesPlaced = false;
    if (rewardedAd != nullptr)
        rewardedAd->OnEarnReward.Unsubscribe<&ProgressOfMakingPotine::GetReward>(this);
}

void ProgressOfMakingPotine::Start() {
    boilingSound = GetNode().GetComponent<AudioSource>();
    boilingIngridients = GetNode().GetComponent<BoilingIngridients>();
    if (boilingIngridients != nullptr) {
        boilingIngridients->OnItemToGetPotine.Subscribe<&ProgressOfMakingPotine::OnItemNameToAdd>(
            this);
    }
    if (rewardedAd != nullptr)
        rewardedAd->OnEarnReward.Subscribe<&ProgressOfMakingPotine::GetReward>(this);
    if (miniGame != nullptr)
        miniGame->GetCallBack.Subscribe<&ProgressOfMakingPotine::OnGetCallBack>(this);
    // Sorting each recipe's names once here lets matching compare two sorted lists, so the order
    // of laying does not matter. A recipe must have as many ingredients set as its amount says,
    // and at least two, because their names are read directly.
    if (potioneFormula != nullptr) {
        for (FinalResultFormula* recipe : potioneFormula->potioneList) {
            if (recipe->IsUnsuccesfulPotion)
                continue;
            std::vector<std::string> names;
            names.push_back(recipe->FirstIngridient->Name);
            names.push_back(recipe->SecondIngridient->Name);
            if (recipe->AmountOfIngridients >= 3)
                names.push_back(recipe->ThirdIngridient->Name);
            if (recipe->AmountOfIngridients == 4)
                names.push_back(recipe->ForthIngridient->Name);
            std::sort(names.begin(), names.end());
            recipe->AlthbeticalNames = std::move(names);
        }
    }
    current = 0;
}

// Both lists grow together, so an index means the same ingredient in each until the names are
// sorted. With three plates, the third name makes the sizes equal and the brew starts by itself;
// with two laid, the player has to press the button.
void ProgressOfMakingPotine::OnItemNameToAdd(const std::string& nameOfIngridient,
                                             std::int32_t Price) {
    if (BoilingIngridients::amountOfBoilPlates >= 3 &&
        BoilingIngridients::amountOfIngridientsOnPlates >= 2 && BoilButton != nullptr) {
        BoilButton->SetActive(true);
    }
    NameOfIngridients.push_back(nameOfIngridient);
    potionPrices.push_back(Price);
    if (static_cast<int>(NameOfIngridients.size()) == BoilingIngridients::amountOfBoilPlates) {
        if (BoilButton != nullptr)
            BoilButton->SetActive(false);
        StartBrew();
        StartTimer();
    }
}

// Laying Sage and then Mint gives Mint, Sage after the sort and so meets a recipe stored as Mint,
// Sage; a name laid twice must also stand twice in the recipe. The sort is done in place and parts
// the names from their prices, which is harmless by then because StartBrew only sums the prices.
FinalResultFormula* ProgressOfMakingPotine::isPotioneRecipyFit() {
    std::sort(NameOfIngridients.begin(), NameOfIngridients.end());
    if (potioneFormula == nullptr)
        return nullptr;
    const std::size_t count = NameOfIngridients.size();
    for (FinalResultFormula* recipe : potioneFormula->potioneList) {
        if (recipe->IsUnsuccesfulPotion)
            continue;
        if (recipe->AmountOfIngridients != static_cast<std::int32_t>(count))
            continue;
        // Keeps the index below inside the recipe's list. An amount outside 2 to 4 gets a list of
        // another length in Start, so such a recipe never matches.
        if (recipe->AlthbeticalNames.size() != count)
            continue;
        bool same = true;
        for (std::size_t k = 0; k < count && same; ++k) {
            same = recipe->AlthbeticalNames[k] == NameOfIngridients[k];
        }
        if (same)
            return recipe;
    }
    return nullptr;
}

// The timer adds one every 0.1 s, so the levels boil for about 20, 40, 80 and 160 seconds. Any
// other level leaves maximum as the previous brew set it, or at its initial 100.
void ProgressOfMakingPotine::LvlToTimeOfMakingPoutine(std::int32_t lvlOfPoutine) {
    switch (lvlOfPoutine) {
        case 1:
            maximum = 200;
            break;
        case 2:
            maximum = 400;
            break;
        case 3:
            maximum = 800;
            break;
        case 4:
            maximum = 1600;
            break;
        default:
            break;
    }
}

// A match counts as discovered as soon as the brew starts, before the boil has ended or been
// graded.
void ProgressOfMakingPotine::FindSuitablaFormula() {
    finalResult = isPotioneRecipyFit();
    if (finalResult != nullptr) {
        finalResult->IsDiscovered = true;
        craftedPotioneImage = finalResult->Image;
        craftedPotionName = finalResult->Name;
        LvlToTimeOfMakingPoutine(finalResult->lvlOfPoutine);
    } else {
        // The empty name is what tells StartBrew that no recipe matched; without the clear, the
        // last potion's name would pass for a match.
        craftedPotionName.clear();
    }
}

// Fixes everything about the brew except the timer, which the callers start afterwards. The flag
// goes up first, so nothing can be withdrawn once matching has begun.
void ProgressOfMakingPotine::StartBrew() {
    isAllPlatesPlaced = true;
    boiling_ = true;
    FindSuitablaFormula();
    std::int32_t sum = 0;
    for (std::int32_t p : potionPrices)
        sum += p;
    // Prices are worked out in single precision and cut toward zero.
    const auto value = static_cast<std::int32_t>(static_cast<float>(sum) * 1.1f);
    if (!craftedPotionName.empty()) {
        finalResult->PotionPrice = value;
    } else {
        finalResult = UnsuccessfulPotion;
        if (finalResult != nullptr) {
            // The failed potion's price is cut a second time, from the value already cut: prices
            // 20 and 35 sum to 55, which gives 60 for a match and 36 for a failure.
            finalResult->PotionPrice = static_cast<std::int32_t>(static_cast<float>(value) * 0.6f);
            craftedPotioneImage = finalResult->Image;
            craftedPotionName = finalResult->Name;
            LvlToTimeOfMakingPoutine(finalResult->lvlOfPoutine);
        }
    }
    // The count is reset and the price stored before the event, so its handlers see a fresh boil
    // with its final value.
    current = 0;
    if (finalResult != nullptr)
        OnPotionBoiling.Raise(*finalResult);
}

void ProgressOfMakingPotine::StartTimer() {
    StartRoutine(CountPotineTime());
}

void ProgressOfMakingPotine::OnBoilButtonPressed() {
    // The button hides 0.2 s after a press; a second press in that moment must not start a
    // second brew on top of the first.
    if (isAllPlatesPlaced || NameOfIngridients.size() < 2)
        return;
    if (audioManager != nullptr)
        audioManager->Play("ButtonClick");
    if (BoilButton != nullptr && BoilButton->ChildCount() > 0) {
        if (auto* animator = BoilButton->Child(0)->GetComponent<Animator>())
            animator->SetTrigger("Pressed");
    }
    StartBrew();
    StartTimer();
    StartRoutine(SetButtonFalse());
}

// The wait comes before the count, and counting goes on from whatever current holds: a boil
// resumed at 150 of 400 has 250 ticks left, about 25 seconds.
Routine ProgressOfMakingPotine::CountPotineTime() {
    if (boilingSound != nullptr)
        boilingSound->Play();
    for (;;) {
        co_await Wait{0.1};
        current += 1;
        if (current >= maximum) {
            PotionAreBoiled();
            co_return;
        }
    }
}

Routine ProgressOfMakingPotine::SetButtonFalse() {
    co_await Wait{0.2};
    if (BoilButton != nullptr)
        BoilButton->SetActive(false);
}

// Runs every frame from Update, so the bars follow current without being told of a change: 100 of
// 400 ticks fills them to 0.25. A maximum of zero shows them empty instead of dividing by it.
void ProgressOfMakingPotine::GerCurrentFill() {
    const float fill =
        maximum != 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
    if (boilingIngridients == nullptr)
        return;
    const std::vector<Image*>* bars = nullptr;
    switch (boilingIngridients->boilLvl) {
        case BoilingIngridients::BoilLvl::One:
            bars = &progressBars;
            break;
        case BoilingIngridients::BoilLvl::Two:
            bars = &progressBarsSecondLvl;
            break;
        case BoilingIngridients::BoilLvl::Three:
            bars = &progressBarsThirdLvl;
            break;
        case BoilingIngridients::BoilLvl::Four:
            bars = &progressBarsThirdLvl;
            break;
    }
    for (Image* bar : *bars) {
        if (bar != nullptr)
            bar->SetFillAmount(fill);
    }
}

// The boil is marked as over before the event goes out, so handlers find IsBoiling false and a
// reward arriving from then on is ignored. The result card is left to OnGetCallBack.
void ProgressOfMakingPotine::PotionAreBoiled() {
    boiling_ = false;
    if (audioManager != nullptr)
        audioManager->Play("Win");
    OnPotionBoiled.Raise(this);
}

// Looks the laid names up in the inventory's list. A name laid twice yields its item twice, and a
// name not in the list yields nothing.
std::vector<Item*> ProgressOfMakingPotine::PlacedItems() const {
    std::vector<Item*> items;
    if (inventory == nullptr)
        return items;
    for (const std::string& name : NameOfIngridients) {
        for (Item* item : inventory->allItemsList) {
            if (item->Name == name)
                items.push_back(item);
        }
    }
    return items;
}

void ProgressOfMakingPotine::OnGetCallBack(Component*) {
    if (finalResult == nullptr)
        return;
    finalResult->IsDiscovered = true;
    finalResult->FristItemDiscovered = true;
    finalResult->SecondItemDiscovered = true;
    finalResult->ThirdItemDiscovered = true;
    finalResult->ForthItemDiscovered = true;
    // The failed potion stands for no fixed set of ingredients, so only a real recipe is marked on
    // the items it is made of.
    if (finalResult != UnsuccessfulPotion) {
        std::vector<Item*> ingredients{finalResult->FirstIngridient, finalResult->SecondIngridient};
        if (finalResult->AmountOfIngridients > 2)
            ingredients.push_back(finalResult->ThirdIngridient);
        if (finalResult->AmountOfIngridients == 4)
            ingredients.push_back(finalResult->ForthIngridient);
        for (Item* item : ingredients) {
            if (item == nullptr)
                continue;
            // The entry is copied, changed and written back, so the assignment into the list is
            // what makes the discovery last.
            for (std::size_t i = 0; i < item->PotionsWhereIngridient.size(); ++i) {
                Item::DiscoveredPotion pair = item->PotionsWhereIngridient[i];
                if (pair.Potion == finalResult) {
                    pair.IngridientDiscovered = true;
                    item->PotionsWhereIngridient[i] = pair;
                }
            }
        }
    }
    // Only the shared count drops to zero here. The names stay, because PlacedItems reads them
    // next and OnPotionTake still has to report how many there were.
    BoilingIngridients::amountOfIngridientsOnPlates = 0;
    if (finalResult == UnsuccessfulPotion)
        OnUnsuccessfulPotionMake.Raise(PlacedItems(), 99);
    ShowResultCard();
}

// Shows craftedPotioneImage and craftedPotionName, so StartBrew or TakeOver must have set them
// before this runs.
void ProgressOfMakingPotine::ShowResultCard() {
    if (FinalResultHolder == nullptr)
        return;
    FinalResultHolder->SetActive(true);
    if (Node* picture = FinalResultHolder->Child(0)) {
        if (auto* image = picture->GetComponent<Image>())
            image->picture = craftedPotioneImage;
    }
    if (Node* name = FinalResultHolder->Child(1)) {
        if (auto* label = name->GetComponent<Label>())
            label->text = craftedPotionName;
    }
}

// Name and value must both match at the same index, and only the first such pair goes, so one of
// two equal ingredients stays. The guard also protects the pairing, since names are sorted once a
// brew starts.
void ProgressOfMakingPotine::Withdraw(const std::string& name, std::int32_t value) {
    if (isAllPlatesPlaced)
        return;
    for (std::size_t i = 0; i < NameOfIngridients.size() && i < potionPrices.size(); ++i) {
        if (NameOfIngridients[i] != name || potionPrices[i] != value)
            continue;
        NameOfIngridients.erase(NameOfIngridients.begin() + static_cast<std::ptrdiff_t>(i));
        potionPrices.erase(potionPrices.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    if (BoilButton != nullptr && NameOfIngridients.size() < 2)
        BoilButton->SetActive(false);
}

// Puts a restored brew in place without matching or pricing it again: the given price is stored as
// it is. The recipe is kept by pointer and must outlive its use here.
void ProgressOfMakingPotine::TakeOver(FinalResultFormula& recipe, std::vector<std::string> names,
                                      std::vector<std::int32_t> values, std::int32_t price) {
    // Ends a timer still counting for an earlier brew, which would otherwise advance the restored
    // one as well.
    StopAllRoutines();
    std::sort(names.begin(), names.end());
    NameOfIngridients = std::move(names);
    potionPrices = std::move(values);
    finalResult = &recipe;
    recipe.PotionPrice = price;
    craftedPotioneImage = recipe.Image;
    craftedPotionName = recipe.Name;
    LvlToTimeOfMakingPoutine(recipe.lvlOfPoutine);
    isAllPlatesPlaced = true;
    if (BoilButton != nullptr)
        BoilButton->SetActive(false);
}

void ProgressOfMakingPotine::ResumeBoil(FinalResultFormula& recipe, std::vector<std::string> names,
                                        std::vector<std::int32_t> values, std::int32_t price,
                                        std::int32_t ticks) {
    TakeOver(recipe, std::move(names), std::move(values), price);
    boiling_ = true;
    current = 0;
    OnPotionBoiling.Raise(recipe);
    // One tick short of the end at most, so that the boil still ends as a boil does.
    current = std::clamp(ticks, 0, std::max(0, maximum - 1));
    // With a maximum of 400, a saved count of 450 has become 399, so the first tick ends the boil
    // through PotionAreBoiled.
    StartTimer();
}

void ProgressOfMakingPotine::ShowWaitingResult(FinalResultFormula& recipe,
                                               std::vector<std::string> names,
                                               std::vector<std::int32_t> values,
                                               std::int32_t quality, std::int32_t price) {
    TakeOver(recipe, std::move(names), std::move(values), price);
    boiling_ = false;
    // Keeps a restored grade within 1 to 4, so a 0 becomes 1 and a 7 becomes 4.
    recipe.QualityLvl = std::clamp(quality, 1, 4);
    current = maximum;
    BoilingIngridients::amountOfIngridientsOnPlates = 0;
    // The workshop looks as it did when the boil ended: the fires, the potion's colour in the
    // water; the mini-game is told to judge nothing of it (the caller settles it).
    OnPotionBoiling.Raise(recipe);
    // The pot bubbles on until the potion is taken, as after any boil.
    if (boilingSound != nullptr)
        boilingSound->Play();
    ShowResultCard();
}

void ProgressOfMakingPotine::OnPotionTake() {
    if (audioManager != nullptr)
        audioManager->Play("Take");
    if (boilingSound != nullptr)
        boilingSound->Stop();
    if (FinalResultHolder != nullptr)
        FinalResultHolder->SetActive(false);
    if (finalResult != nullptr)
        OnPotionAddToInventory.Raise(*finalResult);
    // The size has to be reported before the list is emptied below. finalResult keeps pointing at
    // the taken potion, which is why GetReward asks boiling_ and not finalResult whether there is
    // a brew to finish.
    OnClearPlates.Raise(static_cast<int>(NameOfIngridients.size()));
    current = 0;
    NameOfIngridients = std::vector<std::string>();
    potionPrices.clear();
}

void ProgressOfMakingPotine::GetReward(Component*) {
    // The advert bubble can outlive its boil. A reward that arrives when no boil runs has
    // nothing to finish: grading the taken or shown potion again would change it after the fact.
    if (!boiling_) {
        GetPlatform().log.Log("Reward ignored: no boil is running");
        return;
    }
    if (finalResult == UnsuccessfulPotion)
        OnUnsuccessfulPotionMake.Raise(PlacedItems(), 99);
    // Comes before the quality is written, so the 4 below replaces any grade a handler sets during
    // the event.
    PotionAreBoiled();
    if (finalResult != nullptr) {
        finalResult->IsDiscovered = true;
        finalResult->QualityLvl = 4;
    }
    // Without this the timer would run on to maximum and announce the same boil a second time.
    // Setting current to maximum then shows the bars full.
    StopAllRoutines();
    current = maximum;
}

}  // namespace cauldron
