/*
 * Lays ingredients on the cauldron's plates and sets up the plates and pictures for the saved
 * cauldron level. Awake resets the shared counters and subscribes to the two add events; Start
 * reads the level, applies it and connects ClearPlates to the brew. From then on each added item
 * or potion takes the first free slot of the current level and is announced through
 * OnItemToGetPotine. ClearPlates later frees the slots for the next brew.
 */
#include "brewing/BoilingIngridients.h"

#include "brewing/ProgressOfMakingPotine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

// Static, so the values outlive a scene and have to be reset in Awake.
int BoilingIngridients::amountOfBoilPlates = 2;
int BoilingIngridients::amountOfIngridientsOnPlates = 0;

const char* BoilingIngridients::LevelName(BoilLvl level) {
    switch (level) {
        case BoilLvl::One:
            return "One";
        case BoilLvl::Two:
            return "Two";
        case BoilLvl::Three:
            return "Three";
        case BoilLvl::Four:
            return "Four";
    }
    // Reached only by a value outside the enum, which then counts as the first level.
    return "One";
}

void BoilingIngridients::Awake() {
    // A new scene starts with the authored two plates and nothing laid.
    amountOfBoilPlates = 2;
    amountOfIngridientsOnPlates = 0;
    // Either event may be null; that kind of ingredient then simply never arrives here.
    if (itemAddToBoil != nullptr)
        itemAddToBoil->Subscribe<&BoilingIngridients::OnItemAddedToBoil>(this);
    if (potionAddedToBoil != nullptr) {
        potionAddedToBoil->Subscribe<&BoilingIngridients::OnPotionAddedToBoil>(this);
    }
}

void BoilingIngridients::OnDestroy() {
    if (itemAddToBoil != nullptr)
        itemAddToBoil->Unsubscribe<&BoilingIngridients::OnItemAddedToBoil>(this);
    if (potionAddedToBoil != nullptr) {
        potionAddedToBoil->Unsubscribe<&BoilingIngridients::OnPotionAddedToBoil>(this);
    }
}

void BoilingIngridients::Start() {
    PreferenceStore* prefs = GetPlatform().prefs;
    // Without a preference store the game plays as level One.
    boilLvlStage = prefs != nullptr ? prefs->GetString("BoilLvlStage", "One") : "One";
    if (boilLvlStage == "One") {
        boilLvl = BoilLvl::One;
        amountOfBoilPlates = 2;
    } else if (boilLvlStage == "Two") {
        boilLvl = BoilLvl::Two;
        amountOfBoilPlates = 3;
    } else if (boilLvlStage == "Three") {
        boilLvl = BoilLvl::Three;
        amountOfBoilPlates = 4;
    } else if (boilLvlStage == "Four") {
        boilLvl = BoilLvl::Four;
        amountOfBoilPlates = 5;
    } else {
        // Not a level this game ever writes: play on the authored cauldron, and say so.
        GetPlatform().log.Log("Unknown cauldron level \"" + boilLvlStage + "\", using One");
    }
    // Must come after the level is read, because boilLvl decides which plates are destroyed and
    // which are shown.
    ApplyCurrentBoilPlates();
    progressPotione = GetNode().GetComponent<ProgressOfMakingPotine>();
    if (progressPotione != nullptr) {
        progressPotione->OnClearPlates.Subscribe<&BoilingIngridients::ClearPlates>(this);
    }
}

// Adding and clearing both go through this list, so they work on the same plates as long as the
// level stays the same.
std::vector<BoilingIngridients::StaticUITemplates>& BoilingIngridients::CurrentSlots() {
    switch (boilLvl) {
        case BoilLvl::One:
            return listOfTemplates;
        case BoilLvl::Two:
            return listOfTemplatesSecondLvl;
        case BoilLvl::Three:
            return listOfTemplatesThirdLvl;
        case BoilLvl::Four:
            return listOfTemplatesFourthLvl;
    }
    return listOfTemplates;
}

void BoilingIngridients::ApplyCurrentBoilPlates() {
    // The pointers are nulled along with the nodes, so applying a level again does not destroy a
    // plate twice or reach a dead one. The entries themselves stay in the list.
    auto destroy = [this](std::vector<StaticUITemplates>& slots) {
        for (StaticUITemplates& slot : slots) {
            if (slot.Template != nullptr)
                GetScene().Destroy(*slot.Template);
            slot.Template = nullptr;
            slot.spriteHolder = nullptr;
        }
    };
    auto show = [](std::vector<StaticUITemplates>& slots) {
        for (StaticUITemplates& slot : slots) {
            if (slot.Template != nullptr)
                slot.Template->SetActive(true);
        }
    };
    switch (boilLvl) {
        case BoilLvl::One:
            // The first level keeps its plates and cauldron pictures as authored. Returning here
            // also keeps the count of 2 away from the index below, where 2 - 3 would be negative.
            return;
        case BoilLvl::Two:
            destroy(listOfTemplates);
            show(listOfTemplatesSecondLvl);
            amountOfBoilPlates = 3;
            break;
        case BoilLvl::Three:
            destroy(listOfTemplates);
            destroy(listOfTemplatesSecondLvl);
            show(listOfTemplatesThirdLvl);
            amountOfBoilPlates = 4;
            break;
        case BoilLvl::Four:
            destroy(listOfTemplates);
            destroy(listOfTemplatesSecondLvl);
            destroy(listOfTemplatesThirdLvl);
            show(listOfTemplatesFourthLvl);
            amountOfBoilPlates = 5;
            break;
    }
    // Three plates give index 0, four give 1 and five give 2. A shorter sprite array leaves the
    // current pictures in place.
    const std::size_t index = static_cast<std::size_t>(amountOfBoilPlates - 3);
    if (index < BoilSpritesArray.size()) {
        if (BoilCurrentSprites[0] != nullptr)
            BoilCurrentSprites[0]->picture = BoilSpritesArray[index].FirstBoilSprite;
        if (BoilCurrentSprites[1] != nullptr)
            BoilCurrentSprites[1]->picture = BoilSpritesArray[index].SecondBoilSprite;
    }
}

// Items and potions are both reduced to a picture, a name and a price, so a brewed potion can
// serve as an ingredient like any item.
void BoilingIngridients::OnItemAddedToBoil(Item& toBoilItem) {
    AddIngridientToTemplate(toBoilItem.Icon, toBoilItem.Name, toBoilItem.BasePrice);
}

void BoilingIngridients::OnPotionAddedToBoil(Potion& potion) {
    AddIngridientToTemplate(potion.Image, potion.Name, potion.PotionPrice);
}

void BoilingIngridients::AddIngridientToTemplate(const Picture& Icon,
                                                 const std::string& nameOfIngridient,
                                                 std::int32_t Price) {
    std::vector<StaticUITemplates>& slots = CurrentSlots();
    // Bounded by both the list and the plate count. When each plate is taken the loop runs out,
    // and the ingredient is neither counted nor announced.
    for (std::size_t i = 0; i < slots.size() && static_cast<int>(i) < amountOfBoilPlates; ++i) {
        StaticUITemplates& slot = slots[i];
        if (slot.isPlaced)
            continue;
        // Raised before the event below, so a listener that reads the count finds this ingredient
        // included.
        amountOfIngridientsOnPlates += 1;
        // The picture sits on the first child of the template's first child. If a link is missing
        // only the picture is lost: the ingredient is still counted, announced and placed.
        Node* holder = slot.Template != nullptr && slot.Template->Child(0) != nullptr
                           ? slot.Template->Child(0)->Child(0)
                           : nullptr;
        slot.spriteHolder = holder != nullptr ? holder->GetComponent<Image>() : nullptr;
        if (slot.spriteHolder != nullptr) {
            slot.spriteHolder->picture = Icon;
            // Undoes the zero alpha that ClearPlates leaves on a used plate; without it the new
            // picture would stay invisible.
            slot.spriteHolder->color = Color::White();
        }
        OnItemToGetPotine.Raise(nameOfIngridient, Price);
        slot.isPlaced = true;
        return;
    }
}

void BoilingIngridients::ClearPlates(int amountIngridients) {
    // Lowers the flag that marks a brew under way, which also lets the cauldron's scene effects go
    // back to rest.
    ProgressOfMakingPotine::isAllPlatesPlaced = false;
    GetPlatform().log.Log(std::to_string(amountIngridients));
    std::vector<StaticUITemplates>& slots = CurrentSlots();
    for (std::size_t i = 0; i < slots.size() && static_cast<int>(i) < amountOfBoilPlates; ++i) {
        // On the larger cauldrons only the plates that were used in the brew are cleared.
        if (boilLvl != BoilLvl::One && static_cast<int>(i) >= amountIngridients)
            break;
        // Plates fill from the front, so the first amountIngridients slots are the used ones. With
        // five plates and an amount of 3, indices 0 to 2 are freed and 3 and 4 are left alone; on
        // the first level both plates are freed whatever the amount.
        StaticUITemplates& slot = slots[i];
        // Hidden through alpha, so the plate keeps its old picture until the next one replaces it.
        // The holder is null on a plate that has not been used yet.
        if (slot.spriteHolder != nullptr)
            slot.spriteHolder->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
        slot.isPlaced = false;
    }
}

}  // namespace cauldron
