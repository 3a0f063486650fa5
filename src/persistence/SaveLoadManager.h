#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FinalResultFormula.h"
#include "persistence/SavedRecordList.h"
#include "persistence/nrbf/SaveData.h"
#include "platform/Component.h"

namespace cauldron {

class Inventory;
class ItemPriceChanges;
class PotioneInventory;
class SaveNotice;
class UI_Inventory;
class UI_PotionInventory;

// The one component that touches the save file. SaveGame writes the whole game from the live
// records; LoadGame reads the whole file and applies the part that its word names; the
// new-game reset and the developer keys live here too.
//
// The file is never lost on the way: it is replaced atomically, a failed write leaves the old
// one, and a file that cannot be read is set aside under a name of its own (and the player
// told where) before anything could overwrite it.
class SaveLoadManager : public ComponentOf<SaveLoadManager> {
  public:
    // The file's name inside the data folder.
    static constexpr const char* kFileName = "save.gamesave";

    // Recipes whose potions developer key Space hands to the potion panel.
    std::vector<FinalResultFormula*> PotionsToAddInDebug;
    // Screenshots are taken at the canvas's own size; kept for the authored value.
    std::int32_t superSize = 1;
    // The number of the next developer screenshot; 0 at every run.
    std::int32_t shotIndex = 0;
    // The achievements and the roster's characters, as the save sees them. Null until the
    // achievements book and the roster join the scene: their lists are then written empty and
    // their loads apply to nothing.
    std::shared_ptr<SavedRecordList<nrbf::AchivementsSaveData>> achivementsSave;
    std::shared_ptr<SavedRecordList<nrbf::CharacterSaveData>> charactersSave;
    // The save file's full path, set in the first start-up pass.
    std::string filePath;
    Inventory* inventory = nullptr;
    // The scene's ingredient and potion panels, found in the first start-up pass.
    UI_Inventory* itemInventory = nullptr;
    UI_PotionInventory* potionInventory = nullptr;
    PotioneInventory* potioneFormula = nullptr;
    ItemPriceChanges* itemPriceChanges = nullptr;
    // Where the player is told about an unreadable save file.
    SaveNotice* notice = nullptr;
    // Developer keys S, K, D, Space, P and U alter a player's progress at one key press, so they
    // answer only in a run started with --dev-keys.
    bool devKeys = false;

    void Awake() override;
    void Update() override;

    // Writes the complete state, whatever the word. False when nothing was written (the log
    // says why; the old file is then intact).
    bool SaveGame(const std::string& typeSave);
    // Applies the part of the file that the word names: "Potion", "PotionInventory", "Item",
    // "Character", "Achivements" or "ItemsCap"; any other word applies nothing.
    void LoadGame(const std::string& typeLoad);
    // Puts every saved record into its new-game state and writes the file.
    void ClearAllSavedData();
    void DeleteSaveFile();

    // True while this run must not write the file: one is there that could be neither read
    // nor moved aside, and a save would destroy it.
    bool WritingHeldBack() const { return holdWrites_; }

  private:
    // The decoded file, or nothing when there is none to apply (no file, an empty one, or one
    // that could not be read and has been dealt with).
    std::optional<nrbf::Save> ReadSave();
    void SetAsideUnreadable(const std::string& reason);

    void AddPotionesToList(const nrbf::Save& save);
    void AddPotionInventoryToList(const nrbf::Save& save);
    void AddItemsToList(const nrbf::Save& save);
    void LoadCharacterData(const nrbf::Save& save);
    void LoadAchivementsData(const nrbf::Save& save);
    void LoadItemsCap(const nrbf::Save& save);

    void PollDeveloperKeys();
    void TakeScreenshot();
    void Log(const std::string& line) const;

    bool holdWrites_ = false;
};

}  // namespace cauldron
