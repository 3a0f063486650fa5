#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Item.h"
#include "core/Potion.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Picture.h"
#include "trade/SaveRequest.h"

namespace cauldron {

class AudioManager;
class FlashNotice;
class Image;
class Inventory;
class Node;
class ProgressOfMakingPotine;
class SpriteRenderer;

// The plates beside the cauldron and the cauldron's boil level. Shows each ingredient or potion
// sent from the panels on the first free plate and reports it to the brew controller; empties
// the plates when the result is taken; restores the level from the preference store. Before a
// brew starts, a tap on a plate takes what lies there back to the satchel or the potion shelf.
class BoilingIngridients : public ComponentOf<BoilingIngridients> {
  public:
    // What lies on one plate: an ingredient of the catalogue or a potion from the shelf, with
    // the value it brings to the brew (an ingredient's base price, a potion's own value).
    struct PlateLoad {
        enum class Kind { Ingredient, Potion };
        Kind kind = Kind::Ingredient;
        std::string name;
        std::int32_t value = 0;
        // A potion's quality, which it keeps when it goes back to the shelf.
        std::int32_t quality = 0;
        Picture picture;
    };
    // One plate slot: its UI node (the laid picture is on child 0's child 0), whether something
    // lies on it, and what.
    struct StaticUITemplates {
        Node* Template = nullptr;
        bool isPlaced = false;
        Image* spriteHolder = nullptr;
        PlateLoad laid;
    };
    // The two pictures that draw the cauldron at one level.
    struct BoilSprites {
        Picture FirstBoilSprite;
        Picture SecondBoilSprite;
    };
    enum class BoilLvl { One = 0, Two = 1, Three = 2, Four = 3 };

    // (name, value) of what was just laid.
    Event<const std::string&, std::int32_t> OnItemToGetPotine;

    // The panels' events the plates listen to; the scene points these at the panels.
    Event<Item&>* itemAddToBoil = nullptr;
    Event<Potion&>* potionAddedToBoil = nullptr;
    Inventory* inventory = nullptr;
    std::vector<StaticUITemplates> listOfTemplates;
    std::vector<StaticUITemplates> listOfTemplatesSecondLvl;
    std::vector<StaticUITemplates> listOfTemplatesThirdLvl;
    std::vector<StaticUITemplates> listOfTemplatesFourthLvl;
    static int amountOfBoilPlates;
    static int amountOfIngridientsOnPlates;
    std::vector<BoilSprites> BoilSpritesArray;
    std::array<SpriteRenderer*, 2> BoilCurrentSprites{nullptr, nullptr};
    BoilLvl boilLvl = BoilLvl::One;
    std::string boilLvlStage;
    ProgressOfMakingPotine* progressPotione = nullptr;

    // Raised whenever what lies on the plates has changed (laid, taken back, cleared, restored).
    Event<> OnPlatesChanged;
    // Hands what was taken back off a plate to its panel: an ingredient to the satchel, a potion
    // to the shelf. The scene points it at the panels.
    std::function<void(const PlateLoad&)> giveBack;
    SaveRequest saveLoadManager;
    AudioManager* audioManager = nullptr;
    // Says where a taken-back thing went, and why a tap on a plate is refused.
    FlashNotice* notice = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnItemAddedToBoil(Item& toBoilItem);
    void OnPotionAddedToBoil(Potion& potion);
    void AddIngridientToTemplate(const Picture& Icon, const std::string& nameOfIngridient,
                                 std::int32_t Price);
    void ClearPlates(int amountIngridients);
    void ApplyCurrentBoilPlates();

    // A tap on the plate at `slot` of the current level: before the brew starts, what lies
    // there goes back to its panel and the game is saved; during a brew it is refused.
    void TakeBack(int slot);
    // Puts a restored load on the plate at `slot` (or the first free one when that is taken or
    // beyond the current level), reporting it to the brew controller when `report` is set, as
    // a laid ingredient is. False when no plate is free.
    bool Restore(const PlateLoad& load, int slot, bool report);
    // Lays a load on the first free plate and reports it. False when every plate is taken.
    bool Lay(const PlateLoad& load);
    // How many things lie on the plates now.
    int LaidCount();

    // The slot list of the current level.
    std::vector<StaticUITemplates>& CurrentSlots();
    // The level's stored name, "One" .. "Four".
    static const char* LevelName(BoilLvl level);
    static int PlatesFor(BoilLvl level) { return static_cast<int>(level) + 2; }
};

}  // namespace cauldron
