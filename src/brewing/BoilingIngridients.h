#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Item.h"
#include "core/Potion.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Picture.h"

namespace cauldron {

class Image;
class Inventory;
class Node;
class ProgressOfMakingPotine;
class SpriteRenderer;

// The plates beside the cauldron and the cauldron's boil level. Shows each ingredient or potion
// sent from the panels on the first free plate and reports it to the brew controller; empties
// the plates when the result is taken; restores the level from the preference store.
class BoilingIngridients : public ComponentOf<BoilingIngridients> {
  public:
    // One plate slot: its UI node (the laid picture is on child 0's child 0) and whether
    // something lies on it.
    struct StaticUITemplates {
        Node* Template = nullptr;
        bool isPlaced = false;
        Image* spriteHolder = nullptr;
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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnItemAddedToBoil(Item& toBoilItem);
    void OnPotionAddedToBoil(Potion& potion);
    void AddIngridientToTemplate(const Picture& Icon, const std::string& nameOfIngridient,
                                 std::int32_t Price);
    void ClearPlates(int amountIngridients);
    void ApplyCurrentBoilPlates();

    // The slot list of the current level.
    std::vector<StaticUITemplates>& CurrentSlots();
    // The level's stored name, "One" .. "Four".
    static const char* LevelName(BoilLvl level);
    static int PlatesFor(BoilLvl level) { return static_cast<int>(level) + 2; }
};

}  // namespace cauldron
