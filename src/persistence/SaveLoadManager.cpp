#include "persistence/SaveLoadManager.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <system_error>

#include "core/Achivement.h"
#include "core/GameCurrency.h"
#include "nrbf/SaveCodec.h"
#include "persistence/NewerSaveNotice.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveNotice.h"
#include "persistence/SaveRelease.h"
#include "platform/Canvas.h"
#include "platform/DateTimeSource.h"
#include "platform/FileCommit.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"

namespace cauldron {

namespace {

template <typename T>
const std::vector<T>& ElementsOf(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

// A new Save has its six lists empty: a list the scene lacks is written as empty.
template <typename T>
void WriteList(const std::shared_ptr<SavedRecordList<T>>& from, std::optional<std::vector<T>>& to) {
    if (!to)
        to.emplace();
    if (from != nullptr)
        from->Write(*to);
}

template <typename T>
void ApplyList(const std::shared_ptr<SavedRecordList<T>>& to,
               const std::optional<std::vector<T>>& from) {
    if (to != nullptr)
        to->Apply(ElementsOf(from));
}

// A list whose names the game writes once each, with any later element of a name already seen
// left out and said: applied, a second "Zombie" at its first task would undo the first's
// progress without a word.
template <typename T>
std::optional<std::vector<T>> FirstOfEachName(const std::optional<std::vector<T>>& list,
                                              const char* member, DebugLog& log) {
    if (!list)
        return list;
    std::set<std::string_view> seen;
    std::optional<std::vector<T>> kept;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const T& e = (*list)[i];
        if (!e.Name || seen.insert(*e.Name).second) {
            if (kept)
                kept->push_back(e);
            continue;
        }
        if (!kept)
            kept.emplace(list->begin(), list->begin() + static_cast<long>(i));
        log.Log("Save file: " + std::string(member) + "[" + std::to_string(i) + "] names \"" +
                *e.Name + "\" again; the first is kept and this one left out");
    }
    return kept ? kept : list;
}

}  // namespace

void SaveLoadManager::Awake() {
    filePath = (GetPlatform().dataFolder / kFileName).string();
    if (const PreferenceStore* prefs = GetPlatform().prefs) {
        const int release = prefs->GetInt(SaveRelease::kKey, SaveRelease::kFirst);
        if (release > SaveRelease::kCurrent) {
            HoldForNewerRelease("the settings say release " + std::to_string(release) +
                                " wrote them, and this is release " +
                                std::to_string(SaveRelease::kCurrent));
        }
    }
}

void SaveLoadManager::HoldForNewerRelease(const std::string& why) {
    if (newerRelease_)
        return;
    newerRelease_ = true;
    holdWrites_ = true;
    Log("Save file " + filePath + " was written by a newer release (" + why +
        "); this run writes neither it nor the settings");
    if (newerNotice != nullptr)
        newerNotice->Show();
}

void SaveLoadManager::Update() {
    // The start-up's loads are over once frames run.
    read_ = false;
    loaded_.reset();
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
            (newerRelease_ ? " was written by a newer release"
                           : " could not be read or moved aside") +
            ", and is kept as it is");
        return false;
    }
    // Written in this order, so that the "Saved cap" log lines come last.
    nrbf::Save save;
    WriteList(potionsSave, save.PotioneData);
    WriteList(recipesSave, save.PotioneInventoryData);
    WriteList(itemsSave, save.ItemsData);
    WriteList(charactersSave, save.CharacterData);
    WriteList(achivementsSave, save.AchivementsData);
    WriteList(itemsCapSave, save.ItemsCapData);

    auto encoded = nrbf::SaveCodec::Encode(save);
    if (auto* refused = std::get_if<nrbf::EncodeError>(&encoded)) {
        Log("Save not written: " + refused->message + "; the previous save file is kept");
        return false;
    }
    const auto& bytes = std::get<std::vector<std::uint8_t>>(encoded);
    // Whatever the game writes, it must read at its next start: the reader's own rule (its
    // size, and the memory its size allows for decoding it) is put to the bytes before they
    // may replace a save that reads.
    std::string unreadable;
    if (bytes.size() > nrbf::SaveCodec::kLargestFile) {
        unreadable = "it would be " + std::to_string(bytes.size()) + " bytes, more than the " +
                     std::to_string(nrbf::SaveCodec::kLargestFile) + " a save can be";
    } else if (const auto reread = nrbf::SaveCodec::Decode(bytes);
               const auto* error = std::get_if<nrbf::DecodeError>(&reread)) {
        unreadable = error->Describe();
    }
    if (!unreadable.empty()) {
        const std::string line =
            "Save not written: the workshop has grown past what a save "
            "file can hold, and the next start could not read it (" +
            unreadable + "); the files on disk are kept as they were";
        Log(line);
        // The settings the same action changed must not reach the disk without it either.
        if (FileCommit* commit = GetPlatform().commit)
            commit->Refuse(filePath, FileError{EFBIG, line});
        return false;
    }
    // The settings name the release whose format the save is in; they go out in the same commit.
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->SetInt(SaveRelease::kKey, SaveRelease::kCurrent);
    if (FileCommit* commit = GetPlatform().commit) {
        // Goes out with this frame's commit, together with the settings the same action changed.
        commit->Stage(filePath, std::string(bytes.begin(), bytes.end()));
    } else {
        std::string error;
        if (!SaveFile::Replace(filePath, bytes, error)) {
            Log("Save not written: " + error + "; the previous save file is kept");
            return false;
        }
    }
    // The file now holds (or is about to hold) the live state: a later load reads it anew.
    read_ = false;
    loaded_.reset();
    OnSaving.Raise();
    return true;
}

std::optional<nrbf::Save> SaveLoadManager::ReadSave() {
    if (filePath.empty())
        return std::nullopt;
    // Contents a commit has yet to write are newer than the file (a start after a cut-off save
    // that the disk would not take): the file may be the older half of that commit.
    const FileCommit* commit = GetPlatform().commit;
    if (const std::string* pending = commit != nullptr ? commit->Pending(kFileName) : nullptr) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(pending->data());
        auto decoded = nrbf::SaveCodec::Decode(std::span(data, pending->size()));
        if (auto* save = std::get_if<nrbf::Save>(&decoded)) {
            if (!save->unknownMembers.empty())
                HoldForNewerRelease(
                    "the save waiting to be written holds what this release "
                    "does not know");
            return std::move(*save);
        }
        Log("The save waiting to be written does not decode; the file is read instead");
    }
    SaveFile::Contents contents = SaveFile::Read(filePath);
    switch (contents.status) {
        case SaveFile::Status::Missing:
            return std::nullopt;
        case SaveFile::Status::Empty:
            // The game never writes an empty save: one means the progress was lost on the
            // way (a disk or a tool that cut it off), and the player must hear of it.
            SetAsideUnreadable("it is empty (0 bytes)");
            return std::nullopt;
        case SaveFile::Status::Failed:
            if (!newerRelease_)
                SetAsideUnreadable(contents.error);
            return std::nullopt;
        case SaveFile::Status::Read:
            break;
    }
    auto decoded = nrbf::SaveCodec::Decode(contents.Bytes());
    if (auto* error = std::get_if<nrbf::DecodeError>(&decoded)) {
        // A newer release's file is its own to read: it stays where it is, untouched.
        if (newerRelease_) {
            Log("Save file " + filePath + " of a newer release does not read here (" +
                error->Describe() + ")");
        } else {
            SetAsideUnreadable(error->Describe());
        }
        return std::nullopt;
    }
    nrbf::Save& save = std::get<nrbf::Save>(decoded);
    if (!save.unknownMembers.empty()) {
        std::string names;
        for (const std::string& name : save.unknownMembers)
            names += (names.empty() ? "" : ", ") + name;
        HoldForNewerRelease("it holds what this release does not know: " + names);
    }
    return std::move(save);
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

const nrbf::Save* SaveLoadManager::LoadedSave() {
    // Whatever replaced the file since it was read (a test, another copy of the game, the
    // player) is read anew rather than answered from the earlier reading.
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(filePath, ec);
    const auto stampNow = ec ? std::filesystem::file_time_type::min() : stamp;
    if (!read_ || stampNow != readStamp_) {
        loaded_ = ReadSave();
        read_ = true;
        readStamp_ = stampNow;
    }
    return loaded_ ? &*loaded_ : nullptr;
}

void SaveLoadManager::LoadGame(const std::string& typeLoad) {
    const nrbf::Save* save = LoadedSave();
    if (save == nullptr) {
        // The rewards marked taken in the preference store count with no save at all, or one
        // that could not be read (see Achivement).
        if (typeLoad == "Achivements")
            ApplyRewardMarks();
        return;
    }
    DebugLog& log = GetPlatform().log;
    // Potions are the one list whose names repeat: two of one recipe are two potions.
    if (typeLoad == "Potion") {
        ApplyList(potionsSave, save->PotioneData);
    } else if (typeLoad == "PotionInventory") {
        ApplyList(recipesSave,
                  FirstOfEachName(save->PotioneInventoryData, "PotioneInventoryData", log));
    } else if (typeLoad == "Item") {
        // A file without the member keeps the ingredients as they are.
        if (save->ItemsData)
            ApplyList(itemsSave, FirstOfEachName(save->ItemsData, "ItemsData", log));
    } else if (typeLoad == "Character") {
        ApplyList(charactersSave, FirstOfEachName(save->CharacterData, "CharacterData", log));
    } else if (typeLoad == "Achivements") {
        ApplyList(achivementsSave, FirstOfEachName(save->AchivementsData, "AchivementsData", log));
        ApplyRewardMarks();
    } else if (typeLoad == "ItemsCap") {
        ApplyList(itemsCapSave, FirstOfEachName(save->ItemsCapData, "ItemsCapData", log));
    }
}

void SaveLoadManager::ApplyRewardMarks() {
    const PreferenceStore* prefs = GetPlatform().prefs;
    if (prefs == nullptr || achivementsSave == nullptr)
        return;
    const std::string marks = prefs->GetString(Achivement::kRewardedKey);
    std::vector<nrbf::AchivementsSaveData> taken;
    for (std::size_t from = 0; from < marks.size();) {
        std::size_t to = marks.find('\n', from);
        if (to == std::string::npos)
            to = marks.size();
        if (to > from)
            taken.emplace_back(marks.substr(from, to - from), true);
        from = to + 1;
    }
    if (!taken.empty())
        achivementsSave->Apply(taken);
}

void SaveLoadManager::ClearAllSavedData() {
    // Ingredients, recipes, characters, achievements, then the potions; the purchase counts
    // stay (their list clears nothing).
    for (SavedRecordListBase* list : std::initializer_list<SavedRecordListBase*>{
             itemsSave.get(), recipesSave.get(), charactersSave.get(), achivementsSave.get(),
             potionsSave.get(), itemsCapSave.get()}) {
        if (list != nullptr)
            list->Clear();
    }
    // The rewards' taken marks are the achievements' own, kept beside the coins: a new game's
    // achievements have none. Nothing else of the preference store changes.
    if (PreferenceStore* prefs = GetPlatform().prefs)
        prefs->DeleteKey(Achivement::kRewardedKey);
    SaveGame("Clear");
}

void SaveLoadManager::DeleteSaveFile() {
    if (filePath.empty() || newerRelease_)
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
            if (recipe != nullptr && addPotionToInventory)
                addPotionToInventory(*recipe);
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
