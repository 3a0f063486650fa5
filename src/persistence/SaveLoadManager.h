#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FinalResultFormula.h"
#include "nrbf/SaveData.h"
#include "persistence/SavedRecordList.h"
#include "platform/Component.h"
#include "platform/Event.h"

namespace cauldron {

class NewerSaveNotice;
class SaveNotice;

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
    // Hands one recipe's potion to the potion panel, for developer key Space.
    std::function<void(FinalResultFormula&)> addPotionToInventory;

    // The state the file holds, one list per member of the file, as the save sees it: the
    // scene hands these in over the lists that the potion panel, the recipes, the ingredient
    // panel, the roster, the achievements book and the shop's prices own. The manager knows
    // nothing else of them. A list left null is written empty and its load applies nothing.
    std::shared_ptr<SavedRecordList<nrbf::PotioneSaveData>> potionsSave;
    std::shared_ptr<SavedRecordList<nrbf::PotioneInventorySaveData>> recipesSave;
    std::shared_ptr<SavedRecordList<nrbf::ItemsSaveData>> itemsSave;
    std::shared_ptr<SavedRecordList<nrbf::CharacterSaveData>> charactersSave;
    std::shared_ptr<SavedRecordList<nrbf::AchivementsSaveData>> achivementsSave;
    std::shared_ptr<SavedRecordList<nrbf::ItemsCapSaveData>> itemsCapSave;
    // The save file's full path, set in the first start-up pass.
    std::string filePath;
    // Where the player is told about an unreadable save file.
    SaveNotice* notice = nullptr;
    // Where the player is told that a newer release wrote the files.
    NewerSaveNotice* newerNotice = nullptr;
    // Developer keys S, K, D, Space, P and U alter a player's progress at one key press, so they
    // answer only in a run started with --dev-keys.
    bool devKeys = false;

    // Raised by every SaveGame that stages the file: what the game keeps in files of their own
    // beside the save (the plates and the boil) stages them into the same commit.
    Event<> OnSaving;

    void Awake() override;
    void Update() override;

    // Writes the complete state, whatever the word: staged for the frame's commit, which takes
    // the settings changed by the same action along (written at once where there is no
    // commit). False when nothing could be made to write (the log says why; the old file is
    // then intact).
    bool SaveGame(const std::string& typeSave);
    // Applies the part of the file that the word names: "Potion", "PotionInventory", "Item",
    // "Character", "Achivements" or "ItemsCap"; any other word applies nothing. The file is
    // read and decoded once for all the loads of the start-up; a save or the first frame after
    // it ends that reading, so a later load sees the file as it is then.
    void LoadGame(const std::string& typeLoad);
    // Puts every saved record into its new-game state and writes the file.
    void ClearAllSavedData();
    void DeleteSaveFile();

    // True while this run must not write the file: one is there that could be neither read
    // nor moved aside, or one a newer release wrote, and a save would destroy it.
    bool WritingHeldBack() const { return holdWrites_; }
    // True when a newer release than this one wrote the files (the settings' SaveRelease says
    // so, or the save holds members this build does not know): this run writes neither of them
    // and moves nothing aside.
    bool NewerRelease() const { return newerRelease_; }

  private:
    // The decoded file, or nothing when there is none to apply (no file, an empty one, or one
    // that could not be read and has been dealt with).
    std::optional<nrbf::Save> ReadSave();
    // The reading the loads share: read at the first load, dropped by a save and after start.
    const nrbf::Save* LoadedSave();
    void SetAsideUnreadable(const std::string& reason);
    void HoldForNewerRelease(const std::string& why);
    // Marks the achievements whose rewards the preference store says were taken.
    void ApplyRewardMarks();

    void PollDeveloperKeys();
    void TakeScreenshot();
    void Log(const std::string& line) const;

    bool holdWrites_ = false;
    bool newerRelease_ = false;
    // Whether the file has been read for the loads, and what it held.
    bool read_ = false;
    std::filesystem::file_time_type readStamp_;
    std::optional<nrbf::Save> loaded_;
};

}  // namespace cauldron
