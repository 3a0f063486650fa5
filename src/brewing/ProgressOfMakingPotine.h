#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/FinalResultFormula.h"
#include "core/Item.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Picture.h"
#include "platform/Routine.h"

namespace cauldron {

class AudioManager;
class AudioSource;
class BoilingIngridients;
class Image;
class Inventory;
class MiniGameWhenBoil;
class Node;
class PotioneInventory;
class RewardAd;

// The brew controller on the cauldron: collects what is laid on the plates, matches it against
// the recipes when the brew starts, runs the boil timer and the progress bars, shows the result
// when the mini-game has graded it, and hands the potion over when the player takes it.
class ProgressOfMakingPotine : public ComponentOf<ProgressOfMakingPotine> {
  public:
    // True from the brew start until the plates are cleared after the result is taken.
    static bool isAllPlatesPlaced;

    // Scene references and state, in the order the team knows them.
    Node* FinalResultHolder = nullptr;  // child 0 an image, child 1 a label; tapping it takes
    std::int32_t current = 0;
    FinalResultFormula* finalResult = nullptr;
    std::int32_t maximum = 100;
    Node* BoilButton = nullptr;  // its first child plays the "Pressed" animation
    std::vector<std::string> NameOfIngridients;
    FinalResultFormula* UnsuccessfulPotion = nullptr;
    AudioManager* audioManager = nullptr;
    BoilingIngridients* boilingIngridients = nullptr;
    AudioSource* boilingSound = nullptr;
    std::string craftedPotionName;
    Picture craftedPotioneImage;
    Inventory* inventory = nullptr;
    MiniGameWhenBoil* miniGame = nullptr;
    std::vector<std::int32_t> potionPrices;
    PotioneInventory* potioneFormula = nullptr;
    std::vector<Image*> progressBars;
    std::vector<Image*> progressBarsSecondLvl;
    std::vector<Image*> progressBarsThirdLvl;
    RewardAd* rewardedAd = nullptr;

    Event<FinalResultFormula&> OnPotionAddToInventory;
    Event<FinalResultFormula&> OnPotionBoiling;
    Event<int> OnClearPlates;
    Event<const std::vector<Item*>&, int> OnUnsuccessfulPotionMake;
    // (sender) with empty arguments.
    Event<Component*> OnPotionBoiled;

    void Awake() override;
    void Start() override;
    void Update() override { GerCurrentFill(); }
    void OnDestroy() override;

    // Called by the plates for every ingredient or potion laid, with its name and value.
    void OnItemNameToAdd(const std::string& nameOfIngridient, std::int32_t Price);
    // Sorts the laid names and returns the first recipe of the list they match, or null.
    FinalResultFormula* isPotioneRecipyFit();
    void FindSuitablaFormula();
    void LvlToTimeOfMakingPoutine(std::int32_t lvlOfPoutine);

    // The boil button: starts the brew with what lies on the plates.
    void OnBoilButtonPressed();
    // The shown result: the player takes the potion.
    void OnPotionTake();
    Routine CountPotineTime();
    Routine SetButtonFalse();
    void GerCurrentFill();
    void PotionAreBoiled();
    void OnGetCallBack(Component* sender);
    // A rewarded ad's reward: finishes a running boil at once with the best quality.
    void GetReward(Component* sender);

    // Whether a boil is running now (from the brew start until boiling ends).
    bool IsBoiling() const { return boiling_; }

    // Something was taken back off a plate before the brew started: one entry of that name and
    // value leaves the lists, and the boil button goes when fewer than two things are left.
    void Withdraw(const std::string& name, std::int32_t value);
    // A boil restored from an earlier run: `names` and `values` are what lies on the plates,
    // `price` the value fixed at its start and `ticks` how far it had boiled. Its start is
    // announced again (the fires, the water's colour, the bubbles), and it boils on from there.
    void ResumeBoil(FinalResultFormula& recipe, std::vector<std::string> names,
                    std::vector<std::int32_t> values, std::int32_t price, std::int32_t ticks);
    // A finished brew restored from an earlier run: the result card waits to be taken, with the
    // quality and value it was graded at. Nothing is revealed again; the caller settles the
    // mini-game, whose start the workshop's look announces once more.
    void ShowWaitingResult(FinalResultFormula& recipe, std::vector<std::string> names,
                           std::vector<std::int32_t> values, std::int32_t quality,
                           std::int32_t price);

  private:
    void StartBrew();
    void StartTimer();
    void TakeOver(FinalResultFormula& recipe, std::vector<std::string> names,
                  std::vector<std::int32_t> values, std::int32_t price);
    void ShowResultCard();
    std::vector<Item*> PlacedItems() const;

    bool boiling_ = false;
};

}  // namespace cauldron
