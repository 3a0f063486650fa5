/*
 * Keeps what lies on the plates and how far the brew has got in a JSON file in the data folder,
 * and puts it back at Start. The events of the plates, the brew, the mini-game, the reward ad and
 * the save all lead to Keep, which turns the state into text and stores it when it differs from
 * lastKept_. Restore goes the other way: it checks the contents, refills the plates, and then
 * resumes the boil or shows the waiting result. Refilling raises some of the same events, so
 * restoring_ holds Keep back until it is done.
 */
#include "brewing/CauldronKeeper.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "ads/RewardAd.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "core/FinalResultFormula.h"
#include "core/Inventory.h"
#include "core/Item.h"
#include "core/PotioneInventory.h"
#include "persistence/SaveLoadManager.h"
#include "platform/AtomicFile.h"
#include "platform/FileCommit.h"
#include "platform/KeepAside.h"
#include "platform/OutsideFile.h"
#include "platform/Platform.h"

namespace cauldron {

namespace {

using Json = nlohmann::json;
using Load = BoilingIngridients::PlateLoad;

// Values from the file are outside input: kept within what the game itself could have written,
// so that no sum or price worked out from them can overflow.
constexpr std::int32_t kLargestValue = 10'000'000;

// A missing key or a value that is not an integer, such as 2.5 or "3", gives the fallback, while
// an integer out of range is pulled to the nearer bound. Clamping happens in 64 bits before
// narrowing, so 5000000000 with an upper bound of 10000000 becomes 10000000 and does not wrap.
std::int32_t Int(const Json& object, const char* key, std::int32_t fallback, std::int32_t lo,
                 std::int32_t hi) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return fallback;
    const auto value = it->get<std::int64_t>();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, lo, hi));
}

// Nothing is returned for a missing or non-string value, which lets Restore tell an absent key
// from an empty name.
std::optional<std::string> String(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

void CauldronKeeper::Start() {
    if (plates != nullptr)
        plates->OnPlatesChanged.Subscribe<&CauldronKeeper::OnPlatesChanged>(this);
    if (brew != nullptr)
        brew->OnPotionBoiling.Subscribe<&CauldronKeeper::OnBoilStarted>(this);
    // After the brew controller's own subscriptions, so that what they change is kept.
    if (miniGame != nullptr) {
        miniGame->GetCallBack.Subscribe<&CauldronKeeper::OnBoilJudged>(this);
        miniGame->OnBubbleJudged.Subscribe<&CauldronKeeper::OnBubbleJudged>(this);
    }
    if (rewardedAd != nullptr)
        rewardedAd->OnEarnReward.Subscribe<&CauldronKeeper::OnReward>(this);
    if (saveLoad != nullptr)
        saveLoad->OnSaving.Subscribe<&CauldronKeeper::OnSaving>(this);
    subscribed_ = true;
    // Lays loads on the slots of the current level, so the plates' own Start must have read that
    // level by now.
    Restore();
}

void CauldronKeeper::OnDestroy() {
    // A keeper destroyed before its Start has nothing to unsubscribe.
    if (!subscribed_)
        return;
    subscribed_ = false;
    if (plates != nullptr)
        plates->OnPlatesChanged.Unsubscribe<&CauldronKeeper::OnPlatesChanged>(this);
    if (brew != nullptr)
        brew->OnPotionBoiling.Unsubscribe<&CauldronKeeper::OnBoilStarted>(this);
    if (miniGame != nullptr) {
        miniGame->GetCallBack.Unsubscribe<&CauldronKeeper::OnBoilJudged>(this);
        miniGame->OnBubbleJudged.Unsubscribe<&CauldronKeeper::OnBubbleJudged>(this);
    }
    if (rewardedAd != nullptr)
        rewardedAd->OnEarnReward.Unsubscribe<&CauldronKeeper::OnReward>(this);
    if (saveLoad != nullptr)
        saveLoad->OnSaving.Unsubscribe<&CauldronKeeper::OnSaving>(this);
}

// The JSON library orders an object's keys by name, so the same state gives the same text each
// time; Keep relies on this when it compares with lastKept_. A boil and a waiting result are never
// both written.
std::string CauldronKeeper::Text() const {
    Json doc = Json::object();
    doc["Version"] = 1;
    Json laid = Json::array();
    if (plates != nullptr) {
        auto& slots = plates->CurrentSlots();
        for (std::size_t i = 0;
             i < slots.size() && static_cast<int>(i) < BoilingIngridients::amountOfBoilPlates;
             ++i) {
            if (!slots[i].isPlaced)
                continue;
            const Load& load = slots[i].laid;
            Json plate = Json::object();
            // The plate's own index is stored, not the position in this array, so with plate 0
            // empty a load on plate 1 returns to plate 1.
            plate["Slot"] = i;
            if (load.kind == Load::Kind::Potion) {
                plate["Potion"] = load.name;
                plate["Quality"] = load.quality;
            } else {
                plate["Ingredient"] = load.name;
            }
            plate["Value"] = load.value;
            laid.push_back(std::move(plate));
        }
    }
    doc["Plates"] = std::move(laid);
    const FinalResultFormula* result = brew != nullptr ? brew->finalResult : nullptr;
    if (result != nullptr && brew->IsBoiling()) {
        Json boil = Json::object();
        boil["Recipe"] = result->Name;
        boil["Price"] = result->PotionPrice;
        boil["Ticks"] = brew->current;
        if (miniGame != nullptr) {
            const MiniGameWhenBoil::Tally tally = miniGame->Progress();
            boil["Bubbles"] = tally.bubbles;
            boil["Judged"] = tally.judged;
            boil["Bad"] = tally.bad;
            boil["AdOffered"] = tally.adOffered;
        }
        // While plates are still being filled neither branch applies, and the document holds the
        // plates alone.
        doc["Boil"] = std::move(boil);
    } else if (result != nullptr && ProgressOfMakingPotine::isAllPlatesPlaced) {
        Json waiting = Json::object();
        waiting["Recipe"] = result->Name;
        waiting["Quality"] = result->QualityLvl;
        waiting["Price"] = result->PotionPrice;
        doc["Result"] = std::move(waiting);
    }
    return doc.dump() + "\n";
}

// Matches what Text gives for bare plates and no brew, but needs no keeper to produce it.
std::string CauldronKeeper::EmptyText() {
    Json doc = Json::object();
    doc["Version"] = 1;
    doc["Plates"] = Json::array();
    return doc.dump() + "\n";
}

void CauldronKeeper::Keep() {
    if (restoring_)
        return;
    // A save that may not be written holds what the satchel had; the plates must agree with it.
    if (saveLoad != nullptr && saveLoad->WritingHeldBack())
        return;
    std::string text = Text();
    // Several events can follow one change, and comparing the text spares storing the same
    // contents again.
    if (text == lastKept_)
        return;
    const auto path = GetPlatform().dataFolder / kFileName;
    // With a commit the text is only staged here; without one it is written at once. A failed
    // write returns before lastKept_ is updated, so the next Keep tries again even if nothing has
    // changed since.
    if (FileCommit* commit = GetPlatform().commit) {
        commit->Stage(path, text);
    } else {
        std::string error;
        if (!AtomicFile::Write(path, text, error)) {
            GetPlatform().log.Log("Cauldron not saved: " + error);
            return;
        }
    }
    lastKept_ = std::move(text);
    lastStagedAt_ = GetPlatform().clock.RealTime();
}

void CauldronKeeper::OnPlatesChanged() {
    Keep();
}

void CauldronKeeper::OnBoilStarted(FinalResultFormula&) {
    // Checked here as well as in Keep, because resuming a boil must not request a save of the game
    // halfway through the restore.
    if (restoring_)
        return;
    // The recipe counts as discovered from its brew's start: the save and the boil go together.
    if (saveLoad != nullptr)
        saveLoad->SaveGame("Cauldron");
    Keep();
}

void CauldronKeeper::OnBoilJudged(Component*) {
    if (restoring_)
        return;
    // What the boil taught (a recipe's flags, an ingredient revealed) and the waiting result.
    if (saveLoad != nullptr)
        saveLoad->SaveGame("Cauldron");
    Keep();
}

// Bubbles are judged often, so their progress is stored only when kProgressSeconds of real time
// have passed since the last Keep that stored something. A skipped bubble is not lost, since the
// next Keep takes the whole tally.
void CauldronKeeper::OnBubbleJudged() {
    if (GetPlatform().clock.RealTime() - lastStagedAt_ >= kProgressSeconds)
        Keep();
}

void CauldronKeeper::OnReward(Component*) {
    // The reward's best quality is written after the boil's end was judged.
    Keep();
}

void CauldronKeeper::OnSaving() {
    Keep();
}

// The entry in itemList wins when both lists know the name; allItemsList is the fallback.
const Item* CauldronKeeper::FindIngredient(const std::string& name) const {
    if (inventory == nullptr)
        return nullptr;
    for (const auto* list : {&inventory->itemList, &inventory->allItemsList}) {
        for (const Item* item : *list) {
            if (item != nullptr && item->Name == name)
                return item;
        }
    }
    return nullptr;
}

FinalResultFormula* CauldronKeeper::FindRecipe(const std::string& name) const {
    if (recipes != nullptr) {
        for (FinalResultFormula* recipe : recipes->potioneList) {
            if (recipe != nullptr && recipe->Name == name)
                return recipe;
        }
    }
    // The unsuccessful potion is looked up apart from the recipe list, so that a failed brew, or
    // such a potion on a plate, can be restored too.
    if (brew != nullptr && brew->UnsuccessfulPotion != nullptr &&
        brew->UnsuccessfulPotion->Name == name)
        return brew->UnsuccessfulPotion;
    return nullptr;
}

void CauldronKeeper::SetAside(const std::string& reason) {
    const auto path = GetPlatform().dataFolder / kFileName;
    // A newer release's file is its own to read: it stays where it is, untouched.
    if (saveLoad != nullptr && saveLoad->NewerRelease()) {
        GetPlatform().log.Log("Cauldron file " + path.string() +
                              " of a newer release does not "
                              "read here (" +
                              reason + ")");
        return;
    }
    std::string error;
    // Keep writes to this same path, so moving the file away preserves its contents from the next
    // write.
    if (auto kept = KeepAside::Move(path, KeepAside::StampNow(), error)) {
        GetPlatform().log.Log("Cauldron file " + path.string() + " could not be read (" + reason +
                              "); kept as " + kept->string() + ", and the plates start empty");
    } else {
        GetPlatform().log.Log("Cauldron file " + path.string() + " could not be read (" + reason +
                              ") nor moved aside (" + error + "); the plates start empty");
    }
}

void CauldronKeeper::Restore() {
    const auto path = GetPlatform().dataFolder / kFileName;
    std::string bytes;
    // Contents a cut-off commit has yet to write are newer than the file.
    const FileCommit* commit = GetPlatform().commit;
    // Staged contents are taken as they are; the size limit and the refusal of links apply to
    // reading the file.
    if (const std::string* pending = commit != nullptr ? commit->Pending(kFileName) : nullptr) {
        bytes = *pending;
    } else {
        OutsideFile::Contents file =
            OutsideFile::Read(path, kLargestFile, OutsideFile::Links::Refuse);
        if (file.status == OutsideFile::Status::Missing) {
            // Takes the present state as already kept, so no file appears until something changes.
            lastKept_ = Text();
            return;
        }
        if (file.status == OutsideFile::Status::Failed) {
            SetAside(file.error);
            return;
        }
        bytes = std::move(file.bytes);
    }
    // Parsing with exceptions turned off yields a discarded value for malformed text, which the
    // next check catches.
    const Json doc = Json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        SetAside("it is not a JSON object");
        return;
    }
    // Holds the contents as read, so the Keep at the end stores again only if the restored state
    // differs, for instance because a plate was dropped.
    lastKept_ = bytes;
    if (plates == nullptr || brew == nullptr)
        return;

    struct Placed {
        Load load;
        int slot;
    };
    std::vector<Placed> loads;
    const auto platesIt = doc.find("Plates");
    if (platesIt != doc.end() && platesIt->is_array()) {
        for (const Json& plate : *platesIt) {
            if (!plate.is_object())
                continue;
            Placed placed;
            // A missing slot becomes -1 and a large one at most 16. Neither is a plate of the
            // cauldron, which has five at most, so the plates' Restore looks for the first free
            // one.
            placed.slot = Int(plate, "Slot", -1, -1, 16);
            placed.load.value = Int(plate, "Value", 0, 0, kLargestValue);
            if (auto name = String(plate, "Ingredient")) {
                const Item* item = FindIngredient(*name);
                if (item == nullptr) {
                    // An unknown name costs only this plate; the others are still restored.
                    GetPlatform().log.Log("Cauldron: no ingredient \"" + *name + "\" to lay");
                    continue;
                }
                placed.load.name = *name;
                // The file holds no pictures, so they come from the item here and from the recipe
                // for a potion.
                placed.load.picture = item->Icon;
            } else if (auto potion = String(plate, "Potion")) {
                const FinalResultFormula* recipe = FindRecipe(*potion);
                if (recipe == nullptr) {
                    GetPlatform().log.Log("Cauldron: no potion \"" + *potion + "\" to lay");
                    continue;
                }
                placed.load.kind = Load::Kind::Potion;
                placed.load.name = *potion;
                placed.load.quality = Int(plate, "Quality", 1, 1, 4);
                placed.load.picture = recipe->Image;
            } else {
                continue;
            }
            loads.push_back(std::move(placed));
        }
    }
    // The sort is stable, so of two loads claiming the same slot the one earlier in the file gets
    // it and the other moves to the first free plate.
    std::stable_sort(loads.begin(), loads.end(),
                     [](const Placed& a, const Placed& b) { return a.slot < b.slot; });

    // Each plate laid below raises OnPlatesChanged. Without this flag the first one would store a
    // half-filled cauldron over the contents being restored.
    restoring_ = true;
    bool gaveBack = false;
    const auto giveBack = [&](const Load& load) {
        if (plates->giveBack)
            plates->giveBack(load);
        gaveBack = true;
    };
    const auto boilIt = doc.find("Boil");
    const auto resultIt = doc.find("Result");
    const Json* boil = boilIt != doc.end() && boilIt->is_object() ? &*boilIt : nullptr;
    // A boil takes precedence, so a file that names both phases resumes the boil.
    const Json* result =
        boil == nullptr && resultIt != doc.end() && resultIt->is_object() ? &*resultIt : nullptr;
    FinalResultFormula* recipe = nullptr;
    if (const Json* phase = boil != nullptr ? boil : result) {
        const auto name = String(*phase, "Recipe");
        recipe = name ? FindRecipe(*name) : nullptr;
        if (recipe == nullptr) {
            GetPlatform().log.Log("Cauldron: the brew of \"" + name.value_or("") +
                                  "\" is not a recipe of this game; what lay on the plates goes "
                                  "back to the satchel and the shelf");
        }
    }
    if (recipe != nullptr) {
        std::vector<std::string> names;
        std::vector<std::int32_t> values;
        for (const Placed& p : loads) {
            names.push_back(p.load.name);
            values.push_back(p.load.value);
            // Not reported, since the controller receives the names and values together when the
            // brew is resumed or its result shown. Reporting them as well would hand it the same
            // loads twice.
            plates->Restore(p.load, p.slot, false);
        }
        // The stored price is used when it is there; the recipe's current one only fills in for a
        // missing or malformed value.
        const std::int32_t price =
            Int(*(boil != nullptr ? boil : result), "Price", recipe->PotionPrice, 0, kLargestValue);
        if (boil != nullptr) {
            brew->ResumeBoil(*recipe, std::move(names), std::move(values), price,
                             Int(*boil, "Ticks", 0, 0, kLargestValue));
            if (miniGame != nullptr) {
                MiniGameWhenBoil::Tally tally;
                tally.bubbles = Int(*boil, "Bubbles", 1, 1, 10000);
                tally.judged = Int(*boil, "Judged", 0, 0, 10001);
                tally.bad = Int(*boil, "Bad", 0, 0, 10001);
                const auto ad = boil->find("AdOffered");
                // Anything but a real JSON true, including a missing key, counts as not offered.
                tally.adOffered = ad != boil->end() && ad->is_boolean() && ad->get<bool>();
                miniGame->Resume(tally);
            }
            GetPlatform().log.Log("Cauldron: " + recipe->Name + " boils on from tick " +
                                  std::to_string(brew->current) + " of " +
                                  std::to_string(brew->maximum));
        } else {
            brew->ShowWaitingResult(*recipe, std::move(names), std::move(values),
                                    Int(*result, "Quality", 1, 1, 4), price);
            if (miniGame != nullptr)
                miniGame->Settle();
            GetPlatform().log.Log("Cauldron: " + recipe->Name + " waits to be taken");
        }
    } else {
        const bool brewLost = boil != nullptr || result != nullptr;
        for (const Placed& p : loads) {
            // When the file named a brew whose recipe is unknown, nothing is laid and each load
            // goes back to its panel. Otherwise loads are laid and reported as if the player had
            // just done so, and those without a free plate go back: of three loads on a two-plate
            // cauldron, the third.
            if (brewLost || !plates->Restore(p.load, p.slot, true))
                giveBack(p.load);
        }
    }
    // Has to be cleared before the steps below, or Keep would return at once and the file would
    // still list what was given back.
    restoring_ = false;
    // What was handed back now belongs to the satchel or the shelf, so the game is saved along
    // with the emptier plates.
    if (gaveBack && saveLoad != nullptr)
        saveLoad->SaveGame("Cauldron");
    Keep();
}

}  // namespace cauldron
