#include "persistence/SaveLoadManager.h"

#include <algorithm>
#include <map>
#include <span>
#include <system_error>

#include "core/GameCurrency.h"
#include "core/Inventory.h"
#include "core/Potion.h"
#include "core/PotioneInventory.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveFiller.h"
#include "persistence/SaveNotice.h"
#include "persistence/nrbf/SaveCodec.h"
#include "platform/Canvas.h"
#include "platform/DateTimeSource.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron {

namespace {

template <typename T>
const std::vector<T>& ElementsOf(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

}  // namespace

void SaveLoadManager::Awake() {
    itemInventory = GetScene().FindObjectOfType<UI_Inventory>(true);
    potionInventory = GetScene().FindObjectOfType<UI_PotionInventory>(true);
    filePath = (GetPlatform().dataFolder / kFileName).string();
}

void SaveLoadManager::Update() {
    if (devKeys)
        PollDeveloperKeys();
}

void SaveLoadManager::Log(const std::string& line) const {
    GetPlatform().log.Log(line);
}

bool SaveLoadManager::SaveGame(const std::string&) {
    if (filePath.empty()) {
        Log("Save not written: the save manager has not started yet");
        return false;
    }
    if (holdWrites_) {
        Log("Save not written: " + filePath +
            " could not be read or moved aside, and is kept as it is");
        return false;
    }
    // A new Save has its six lists empty: what the scene lacks is written as empty.
    nrbf::Save save;
    if (potionInventory != nullptr)
        SaveFiller::SavePotiones(save, potionInventory->existingPotions);
    if (potioneFormula != nullptr)
        SaveFiller::SavePotioneInventory(save, potioneFormula->potioneList);
    if (itemInventory != nullptr)
        SaveFiller::SaveItems(save, itemInventory->existingInventoryItems);
    SaveFiller::SaveCharacters(save, charactersSave.get());
    SaveFiller::SaveAchivements(save, achivementsSave.get());
    if (itemPriceChanges != nullptr) {
        SaveFiller::SaveItemsCap(save, itemPriceChanges->itemsBuyedTimes, GetPlatform().log);
    }

    auto encoded = nrbf::SaveCodec::Encode(save);
    if (auto* refused = std::get_if<nrbf::EncodeError>(&encoded)) {
        Log("Save not written: " + refused->message + "; the previous save file is kept");
        return false;
    }
    std::string error;
    if (!SaveFile::Replace(filePath, std::get<std::vector<std::uint8_t>>(encoded), error)) {
        Log("Save not written: " + error + "; the previous save file is kept");
        return false;
    }
    return true;
}

std::optional<nrbf::Save> SaveLoadManager::ReadSave() {
    if (filePath.empty())
        return std::nullopt;
    SaveFile::Contents contents = SaveFile::Read(filePath);
    switch (contents.status) {
        case SaveFile::Status::Missing:
        case SaveFile::Status::Empty:
            return std::nullopt;
        case SaveFile::Status::Failed:
            SetAsideUnreadable(contents.error);
            return std::nullopt;
        case SaveFile::Status::Read:
            break;
    }
    auto decoded = nrbf::SaveCodec::Decode(contents.bytes);
    if (auto* error = std::get_if<nrbf::DecodeError>(&decoded)) {
        SetAsideUnreadable(error->Describe());
        return std::nullopt;
    }
    return std::move(std::get<nrbf::Save>(decoded));
}

void SaveLoadManager::SetAsideUnreadable(const std::string& reason) {
    const DateTime now =
        GetPlatform().dates != nullptr ? GetPlatform().dates->NowUtc() : DateTime();
    std::string error;
    if (auto aside = SaveFile::KeepAside(filePath, now, error)) {
        Log("Save file " + filePath + " could not be read (" + reason + "); kept as " +
            aside->string() + ", and a new game begins");
        if (notice != nullptr) {
            notice->Show(
                "Your saved game could not be read, so a new game has begun. The old save "
                "is kept at:\n" +
                aside->string());
        }
        return;
    }
    // Saving now would replace the one copy of the player's progress: hold every write back
    // for this run instead.
    holdWrites_ = true;
    Log("Save file " + filePath + " could not be read (" + reason + ") nor moved aside (" + error +
        "); this run will not write it");
    if (notice != nullptr) {
        notice->Show("Your saved game could not be read. It is left untouched at:\n" + filePath +
                     "\nThis game will not be saved.");
    }
}

void SaveLoadManager::LoadGame(const std::string& typeLoad) {
    std::optional<nrbf::Save> save = ReadSave();
    if (!save)
        return;
    if (typeLoad == "Potion") {
        AddPotionesToList(*save);
    } else if (typeLoad == "PotionInventory") {
        AddPotionInventoryToList(*save);
    } else if (typeLoad == "Item") {
        if (save->ItemsData)
            AddItemsToList(*save);
    } else if (typeLoad == "Character") {
        LoadCharacterData(*save);
    } else if (typeLoad == "Achivements") {
        LoadAchivementsData(*save);
    } else if (typeLoad == "ItemsCap") {
        LoadItemsCap(*save);
    }
}

void SaveLoadManager::AddPotionesToList(const nrbf::Save& save) {
    if (potionInventory == nullptr || potioneFormula == nullptr)
        return;
    for (const nrbf::PotioneSaveData& saved : ElementsOf(save.PotioneData)) {
        if (!saved.Name)
            continue;
        if (auto potion = Potion::FromSave(potioneFormula->potioneList, *saved.Name,
                                           saved.QualityLvl, saved.Price)) {
            potionInventory->existingPotions.push_back(std::move(*potion));
        }
    }
}

void SaveLoadManager::AddPotionInventoryToList(const nrbf::Save& save) {
    if (potioneFormula == nullptr)
        return;
    for (const nrbf::PotioneInventorySaveData& saved : ElementsOf(save.PotioneInventoryData)) {
        if (!saved.Name)
            continue;
        for (FinalResultFormula* recipe : potioneFormula->potioneList) {
            if (recipe == nullptr || recipe->Name != *saved.Name)
                continue;
            recipe->IsDiscovered = saved.IsDiscovered;
            recipe->FristItemDiscovered = saved.FristItemDiscovered;
            recipe->SecondItemDiscovered = saved.SecondItemDiscovered;
            recipe->ThirdItemDiscovered = saved.ThirdItemDiscovered;
            recipe->ForthItemDiscovered = saved.ForthItemDiscovered;
            recipe->IsOneIngridientDiscovered = saved.OneIngridientDiscovered;
        }
    }
}

void SaveLoadManager::AddItemsToList(const nrbf::Save& save) {
    if (itemInventory == nullptr || inventory == nullptr)
        return;
    std::vector<Item*>& owned = itemInventory->existingInventoryItems;
    for (const nrbf::ItemsSaveData& saved : ElementsOf(save.ItemsData)) {
        if (saved.Quantity <= 0 || !saved.Name)
            continue;
        for (Item* item : inventory->itemList) {
            if (item == nullptr || item->Name != *saved.Name)
                continue;
            // One entry per ingredient: a name written twice (by another writer, or by hand)
            // keeps its first quantity instead of making a second entry.
            if (std::find(owned.begin(), owned.end(), item) != owned.end()) {
                Log("Save file names " + item->Name + " twice; the first quantity is kept");
                continue;
            }
            owned.push_back(item);
            item->Quantity = saved.Quantity;
        }
    }
}

void SaveLoadManager::LoadCharacterData(const nrbf::Save& save) {
    if (charactersSave != nullptr)
        charactersSave->Apply(ElementsOf(save.CharacterData));
}

void SaveLoadManager::LoadAchivementsData(const nrbf::Save& save) {
    if (achivementsSave != nullptr)
        achivementsSave->Apply(ElementsOf(save.AchivementsData));
}

void SaveLoadManager::LoadItemsCap(const nrbf::Save& save) {
    if (itemPriceChanges == nullptr)
        return;
    auto& counts = itemPriceChanges->itemsBuyedTimes;
    for (const nrbf::ItemsCapSaveData& saved : ElementsOf(save.ItemsCapData)) {
        Log(std::to_string(saved.Cap) + "Loaded cap");
        // The map holds only catalogue ingredients with a count above zero; anything else in
        // the file would price or decay nothing, or something twice.
        if (!saved.Name || saved.Cap <= 0)
            continue;
        const bool known = inventory == nullptr ||
                           std::any_of(inventory->itemList.begin(), inventory->itemList.end(),
                                       [&](const Item* item) {
                                           return item != nullptr && item->Name == *saved.Name;
                                       });
        if (!known)
            continue;
        counts.emplace(*saved.Name, saved.Cap);
    }
}

void SaveLoadManager::ClearAllSavedData() {
    if (inventory != nullptr) {
        for (Item* item : inventory->allItemsList) {
            if (item == nullptr)
                continue;
            item->Quantity = 0;
            item->Price = item->BasePrice;
            item->isItemInInventory = false;
            item->PotionsWhereIngridient.clear();
        }
    }
    if (itemInventory != nullptr) {
        for (Item* item : itemInventory->existingInventoryItems) {
            if (item == nullptr)
                continue;
            item->Quantity = 0;
            item->isItemInInventory = false;
        }
    }
    if (potioneFormula != nullptr) {
        for (FinalResultFormula* recipe : potioneFormula->potioneList) {
            if (recipe == nullptr)
                continue;
            recipe->IsDiscovered = false;
            recipe->IsRecipeInsantiated = false;
            recipe->FristItemDiscovered = false;
            recipe->SecondItemDiscovered = false;
            recipe->ThirdItemDiscovered = false;
            recipe->ForthItemDiscovered = false;
            recipe->IsOneIngridientDiscovered = false;
        }
    }
    if (charactersSave != nullptr)
        charactersSave->Clear();
    if (achivementsSave != nullptr)
        achivementsSave->Clear();
    if (potionInventory != nullptr)
        potionInventory->existingPotions.clear();
    SaveGame("Clear");
}

void SaveLoadManager::DeleteSaveFile() {
    if (filePath.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(filePath, ec);
    if (ec)
        Log("Save file " + filePath + " not deleted: " + ec.message());
}

void SaveLoadManager::PollDeveloperKeys() {
    const Keyboard& keys = GetPlatform().keyboard;
    if (keys.IsHeld("S"))
        ClearAllSavedData();
    if (keys.IsHeld("K")) {
        if (GameCurrency* wallet = GameCurrency::Instance) {
            wallet->AddCoins(1000);
            wallet->AddBoilPart(1);
        }
    }
    if (keys.IsHeld("D")) {
        if (PreferenceStore* prefs = GetPlatform().prefs)
            prefs->DeleteAll();
    }
    if (keys.IsHeld("Space")) {
        while (!PotionsToAddInDebug.empty()) {
            FinalResultFormula* recipe = PotionsToAddInDebug.front();
            PotionsToAddInDebug.erase(PotionsToAddInDebug.begin());
            if (recipe != nullptr && potionInventory != nullptr)
                potionInventory->AddPotioneToInventory(*recipe);
        }
        SaveGame("Debug");
    }
    if (keys.IsHeld("P"))
        TakeScreenshot();
    if (keys.IsHeld("U"))
        DeleteSaveFile();
}

void SaveLoadManager::TakeScreenshot() {
    const std::filesystem::path file =
        GetPlatform().dataFolder / ("Screenshot" + std::to_string(shotIndex) + ".png");
    ++shotIndex;
    Canvas* canvas = GetPlatform().canvas;
    std::string error;
    if (canvas == nullptr) {
        Log("Screenshot not taken: this run draws nothing");
    } else if (!canvas->SavePng(file.string(), error)) {
        Log("Screenshot not taken: " + error);
    }
}

}  // namespace cauldron
