#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace cauldron {

class BoilingIngridients;
struct FinalResultFormula;
class Inventory;
struct Item;
class MiniGameWhenBoil;
class PotioneInventory;
class ProgressOfMakingPotine;
class RewardAd;
class SaveLoadManager;

// Keeps what lies on the plates, a boil in progress and a result waiting to be taken in a file
// of its own beside the save ("cauldron.json"), so that closing the game loses none of it: the
// next start lays the plates, boils on from where the boil stopped and shows the waiting card.
//
// The file goes out in the same commit as the save and the settings the same action changed
// (laying an ingredient takes it from the satchel and puts it on a plate in one change), so a
// crash leaves the state before the action or after it. A boil does not go on while the game
// is closed: its bubbles are the player's part of it, and the game's clock stands still then.
//
// Layout, JSON: {"Version": 1, "Plates": [{"Slot": 0, "Ingredient": "Toad Eye", "Value": 20},
// {"Slot": 1, "Potion": "Swamp Tonic", "Quality": 3, "Value": 48}], "Boil": {"Recipe": ...,
// "Price": 48, "Ticks": 57, "Bubbles": 6, "Judged": 2, "Bad": 1, "AdOffered": true}} or, in
// place of "Boil", "Result": {"Recipe": ..., "Quality": 4, "Price": 48}. A data folder without
// the file has nothing on the plates.
class CauldronKeeper : public ComponentOf<CauldronKeeper> {
  public:
    static constexpr const char* kFileName = "cauldron.json";
    // Far above anything five plates can hold; a larger file is not ours.
    static constexpr std::uintmax_t kLargestFile = 64u * 1024u;
    // How far a boil has got goes to disk with a judged bubble at most this often (real
    // seconds): each write is a flush to disk in the frame, and a quit or the game going to the
    // background keeps the boil exactly anyway; a crash loses at most this much of it.
    static constexpr double kProgressSeconds = 10.0;

    BoilingIngridients* plates = nullptr;
    ProgressOfMakingPotine* brew = nullptr;
    MiniGameWhenBoil* miniGame = nullptr;
    RewardAd* rewardedAd = nullptr;
    SaveLoadManager* saveLoad = nullptr;
    // Where the names in the file are looked up: the ingredients and the recipes.
    Inventory* inventory = nullptr;
    PotioneInventory* recipes = nullptr;

    // Restores the file's state once the plates, the brew controller, the mini-game, the scene
    // effects and the panels have started.
    void Start() override;
    void OnDestroy() override;

    // The live state as the file holds it.
    std::string Text() const;
    // The file of a cauldron with nothing on its plates, as Text writes it.
    static std::string EmptyText();
    // Stages the file with the live state when it differs from what was last kept.
    void Keep();

  private:
    void Restore();
    void SetAside(const std::string& reason);
    const Item* FindIngredient(const std::string& name) const;
    FinalResultFormula* FindRecipe(const std::string& name) const;

    void OnPlatesChanged();
    void OnBoilStarted(FinalResultFormula& formula);
    void OnBoilJudged(Component* sender);
    void OnBubbleJudged();
    void OnReward(Component* sender);
    void OnSaving();

    std::string lastKept_;
    // Real time of the last staging, for the pace of the boil's progress.
    double lastStagedAt_ = 0.0;
    bool restoring_ = false;
    bool subscribed_ = false;
};

}  // namespace cauldron
