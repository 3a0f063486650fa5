#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/DebugLog.h"

namespace cauldron {

class FileCommit;

// The small key-value store for settings and counters: integers and texts, with a default for
// an absent key. Kept as one JSON object in `prefs.json` (key to number or string) and rewritten
// atomically after every change, so a crash loses nothing that was set. In the game the change
// goes out with the frame's commit, together with the save file (FileCommit).
class PreferenceStore {
  public:
    // A settings file holds a handful of keys; anything this large is not ours and is not read.
    static constexpr std::uintmax_t kLargestFile = 1024u * 1024u;
    // Nor are more keys than this. Reading holds the keys and values themselves and nothing
    // else, so it takes at most about twice the file and a small constant.
    static constexpr std::size_t kMostKeys = 4096;

    using Values = std::map<std::string, std::variant<int, std::string>>;
    // Reads a settings file's contents into `values` as a start reads them; empty, or why they
    // are not a settings file (then `values` may hold part of them).
    static std::string ReadValues(const std::string& bytes, Values& values);

    // Reads the file when there is one. An unreadable file is moved aside (the log says where)
    // and the store starts empty rather than losing it on the next write.
    PreferenceStore(std::filesystem::path file, DebugLog* log);
    // The same, with every change staged in `commit` instead of written at once.
    PreferenceStore(std::filesystem::path file, DebugLog* log, FileCommit* commit);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.contains(key); }
    // The key is there and holds a text (so GetInt answers its default for it).
    bool HoldsText(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file now; false when the write failed (the old file is then intact and the
    // values stay in memory for the next try).
    bool Save();
    // The file's contents for the values held now.
    std::string Serialized() const;
    const std::filesystem::path& File() const { return file_; }

    // What the reading at construction found when the file could not be read: why, and where
    // the file was kept aside (empty when it could not be moved). Null when it read well.
    struct Unreadable {
        std::string problem;
        std::filesystem::path keptAs;
    };
    const std::optional<Unreadable>& UnreadableAtStart() const { return unreadable_; }

  private:
    void Load();
    void Changed();

    std::filesystem::path file_;
    DebugLog* log_;
    FileCommit* commit_ = nullptr;
    Values values_;
    std::optional<Unreadable> unreadable_;
};

}  // namespace cauldron
