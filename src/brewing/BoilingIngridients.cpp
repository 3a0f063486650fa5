/*
 * Moves ingredients and potions on and off the cauldron's plates and keeps the brew controller
 * told of it. Both panel events end in Lay, which goes through Restore, the one place where a
 * plate is filled; TakeBack empties a single plate and ClearPlates the whole set. Start reads the
 * boil level, which decides through CurrentSlots which slot list is in use, so it has to run
 * before anything is laid. The usable plates are bounded both by that list's size and by the
 * static amountOfBoilPlates.
 */
#include "brewing/BoilingIngridients.h"

#include "brewing/ProgressOfMakingPotine.h"
#include "core/AudioManager.h"
#include "core/FlashNotice.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// Gives null when any link of the chain is missing. Restore then still lays the load, just without
// a picture.
Image* IconOf(BoilingIngridients::StaticUITemplates& slot) {
    Node* holder = slot.Template != nullptr && slot.Template->Child(0) != nullptr
                       ? slot.Template->Child(0)->Child(0)
                       : nullptr;
    return holder != nullptr ? holder->GetComponent<Image>() : nullptr;
}

}  // namespace

// Both counters are static and outlive the component, so without the reset in Awake a new scene
// would begin with the old scene's numbers.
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
    return "One";
}

void BoilingIngridients::Awake() {
    // A new scene starts with the authored two plates and nothing laid.
    amountOfBoilPlates = 2;
    amountOfIngridientsOnPlates = 0;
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

// For an unknown stored level boilLvl keeps the value it had, One by default, and the plate count
// stays at the 2 set in Awake.
void BoilingIngridients::Start() {
    PreferenceStore* prefs = GetPlatform().prefs;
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
    ApplyCurrentBoilPlates();
    progressPotione = GetNode().GetComponent<ProgressOfMakingPotine>();
    if (progressPotione != nullptr) {
        progressPotione->OnClearPlates.Subscribe<&BoilingIngridients::ClearPlates>(this);
    }
}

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

// Level One returns early because its slots and pictures are the authored ones. A higher level
// removes the slot lists of the levels below it and shows its own.
void BoilingIngridients::ApplyCurrentBoilPlates() {
    auto destroy = [this](std::vector<StaticUITemplates>& slots) {
        for (StaticUITemplates& slot : slots) {
            if (slot.Template != nullptr)
                GetScene().Destroy(*slot.Template);
            // Cleared so that a second call, after another level change, does not destroy the same
            // node twice. The emptied entries stay in the list, which keeps its length.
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
    // The sprite array has no entry for level One, so level Two with 3 plates reads index 0 and
    // level Four with 5 plates reads index 2. An array that is too short leaves the current
    // pictures alone.
    const std::size_t index = static_cast<std::size_t>(amountOfBoilPlates - 3);
    if (index < BoilSpritesArray.size()) {
        if (BoilCurrentSprites[0] != nullptr)
            BoilCurrentSprites[0]->picture = BoilSpritesArray[index].FirstBoilSprite;
        if (BoilCurrentSprites[1] != nullptr)
            BoilCurrentSprites[1]->picture = BoilSpritesArray[index].SecondBoilSprite;
    }
}

void BoilingIngridients::OnItemAddedToBoil(Item& toBoilItem) {
    AddIngridientToTemplate(toBoilItem.Icon, toBoilItem.Name, toBoilItem.BasePrice);
}

void BoilingIngridients::OnPotionAddedToBoil(Potion& potion) {
    PlateLoad load;
    load.kind = PlateLoad::Kind::Potion;
    load.name = potion.Name;
    load.value = potion.PotionPrice;
    load.quality = potion.QualityLvl;
    load.picture = potion.Image;
    Lay(load);
}

void BoilingIngridients::AddIngridientToTemplate(const Picture& Icon,
                                                 const std::string& nameOfIngridient,
                                                 std::int32_t Price) {
    PlateLoad load;
    load.name = nameOfIngridient;
    load.value = Price;
    load.picture = Icon;
    Lay(load);
}

bool BoilingIngridients::Lay(const PlateLoad& load) {
    return Restore(load, -1, true);
}

// Tries the wanted slot first and otherwise takes the lowest free one; Lay passes -1, which is
// never usable, to go straight to the search. With plates 0 and 2 taken, a wish for slot 2 ends on
// plate 1. Nothing is changed or raised when no plate is free.
bool BoilingIngridients::Restore(const PlateLoad& load, int slot, bool report) {
    std::vector<StaticUITemplates>& slots = CurrentSlots();
    const auto usable = [&](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < slots.size() && i < amountOfBoilPlates &&
               !slots[static_cast<std::size_t>(i)].isPlaced;
    };
    int at = usable(slot) ? slot : -1;
    for (int i = 0; at < 0 && static_cast<std::size_t>(i) < slots.size() && i < amountOfBoilPlates;
         ++i) {
        if (usable(i))
            at = i;
    }
    if (at < 0)
        return false;
    StaticUITemplates& chosen = slots[static_cast<std::size_t>(at)];
    // Counted ahead of the report, so a listener that reads this total inside OnItemToGetPotine
    // finds the new load included, although LaidCount does not count it yet.
    amountOfIngridientsOnPlates += 1;
    chosen.spriteHolder = IconOf(chosen);
    if (chosen.spriteHolder != nullptr) {
        chosen.spriteHolder->picture = load.picture;
        chosen.spriteHolder->color = Color::White();
    }
    chosen.laid = load;
    // Reported before the plate counts as taken: the controller may start the brew inside.
    if (report)
        OnItemToGetPotine.Raise(load.name, load.value);
    chosen.isPlaced = true;
    // Raised after isPlaced is set, because CauldronKeeper::Text skips plates that are not marked
    // as placed and would leave this load out of its file.
    OnPlatesChanged.Raise();
    return true;
}

int BoilingIngridients::LaidCount() {
    int count = 0;
    std::vector<StaticUITemplates>& slots = CurrentSlots();
    for (std::size_t i = 0; i < slots.size() && static_cast<int>(i) < amountOfBoilPlates; ++i)
        count += slots[i].isPlaced ? 1 : 0;
    return count;
}

// The refusals come before any change, so a refused tap leaves the plate, the counters and the
// brew controller as they were. An empty or out-of-range slot is ignored without a notice.
void BoilingIngridients::TakeBack(int slot) {
    std::vector<StaticUITemplates>& slots = CurrentSlots();
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size() || slot >= amountOfBoilPlates)
        return;
    StaticUITemplates& plate = slots[static_cast<std::size_t>(slot)];
    if (!plate.isPlaced)
        return;
    if (ProgressOfMakingPotine::isAllPlatesPlaced) {
        if (notice != nullptr)
            notice->Show(kBoilingText, "NotEnough");
        return;
    }
    // The tour lays its own ingredients and waits for their brew.
    if (Tutorial::InTutorial)
        return;
    // Copied first, since the plate's record is wiped below while the name, value and kind are
    // still needed for the controller, the panel and the notice.
    const PlateLoad load = plate.laid;
    plate.isPlaced = false;
    plate.laid = PlateLoad{};
    // The picture stays assigned and is hidden by zero alpha; Restore makes it visible again by
    // setting the colour back to white.
    if (plate.spriteHolder != nullptr)
        plate.spriteHolder->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    if (amountOfIngridientsOnPlates > 0)
        amountOfIngridientsOnPlates -= 1;
    if (progressPotione != nullptr)
        progressPotione->Withdraw(load.name, load.value);
    PlayCue(audioManager, "Take");
    if (giveBack)
        giveBack(load);
    // Comes once the plate is empty and the load handed back, so neither the listeners nor the
    // save requested next find it still lying here.
    OnPlatesChanged.Raise();
    saveLoadManager.SaveGame();
    if (notice != nullptr) {
        const bool potion = load.kind == PlateLoad::Kind::Potion;
        notice->Show(
            load.name + (potion ? " is back on your potion shelf." : " is back in your satchel."),
            "", FlashNotice::Tone::News);
    }
}

// The argument is only logged. Which plates to empty is decided by isPlaced alone.
void BoilingIngridients::ClearPlates(int amountIngridients) {
    // Has to be cleared before OnPlatesChanged is raised: CauldronKeeper::Text writes a waiting
    // result as long as this flag is set and the controller holds a result, and would record one
    // for plates that are already empty.
    ProgressOfMakingPotine::isAllPlatesPlaced = false;
    GetPlatform().log.Log(std::to_string(amountIngridients));
    std::vector<StaticUITemplates>& slots = CurrentSlots();
    for (std::size_t i = 0; i < slots.size() && static_cast<int>(i) < amountOfBoilPlates; ++i) {
        // Every plate the brew used, wherever it lies: a plate taken back and laid again need
        // not be among the first.
        StaticUITemplates& slot = slots[i];
        if (!slot.isPlaced)
            continue;
        if (slot.spriteHolder != nullptr)
            slot.spriteHolder->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
        slot.isPlaced = false;
        slot.laid = PlateLoad{};
    }
    OnPlatesChanged.Raise();
}

}  // namespace cauldron
