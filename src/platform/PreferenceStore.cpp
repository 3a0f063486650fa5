#include "platform/PreferenceStore.h"

#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/FileCommit.h"
#include "platform/KeepAside.h"
#include "platform/OutsideFile.h"

namespace cauldron {

PreferenceStore::PreferenceStore(std::filesystem::path file, DebugLog* log)
    : file_(std::move(file)), log_(log) {
    Load();
}

PreferenceStore::PreferenceStore(std::filesystem::path file, DebugLog* log, FileCommit* commit)
    : file_(std::move(file)), log_(log), commit_(commit) {
    Load();
}

void PreferenceStore::Load() {
    // Contents a commit has yet to write are newer than the file (a start after a cut-off save
    // that the disk would not take).
    const std::string* pending =
        commit_ != nullptr ? commit_->Pending(file_.filename().string()) : nullptr;
    OutsideFile::Contents file;
    if (pending != nullptr) {
        file.status = OutsideFile::Status::Read;
        file.bytes = *pending;
    } else {
        file = OutsideFile::Read(file_, kLargestFile, OutsideFile::Links::Refuse);
        if (file.status == OutsideFile::Status::Missing)
            return;
    }
    std::string problem = file.error;
    try {
        if (!problem.empty()) {
            // Not read: kept aside below like a file that does not parse.
        } else if (const nlohmann::json doc = nlohmann::json::parse(file.bytes); !doc.is_object()) {
            problem = "not a JSON object";
        } else {
            for (const auto& [key, value] : doc.items()) {
                if (value.is_number_integer()) {
                    const auto n = value.get<long long>();
                    if (n < std::numeric_limits<int>::min() ||
                        n > std::numeric_limits<int>::max()) {
                        problem = "\"" + key + "\" is out of range";
                        break;
                    }
                    values_[key] = static_cast<int>(n);
                } else if (value.is_string()) {
                    values_[key] = value.get<std::string>();
                } else {
                    problem = "\"" + key + "\" is neither a whole number nor a text";
                    break;
                }
            }
        }
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    if (problem.empty())
        return;
    values_.clear();
    std::string error;
    const std::optional<std::filesystem::path> aside =
        KeepAside::Move(file_, KeepAside::StampNow(), error);
    unreadable_ = Unreadable{problem, aside.value_or(std::filesystem::path())};
    if (log_ == nullptr)
        return;
    if (aside) {
        log_->Log("Settings file " + file_.string() + " is unreadable (" + problem + "); kept as " +
                  aside->string() + ", starting with defaults");
    } else {
        log_->Log("Settings file " + file_.string() + " is unreadable (" + problem +
                  ") and could not be kept aside (" + error + "); starting with defaults");
    }
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    if (const int* v = std::get_if<int>(&it->second))
        return *v;
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second))
        return *v;
    return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == std::variant<int, std::string>(value))
        return;
    values_[key] = value;
    Changed();
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == std::variant<int, std::string>(value))
        return;
    values_[key] = value;
    Changed();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0)
        Changed();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    Changed();
}

void PreferenceStore::Changed() {
    if (commit_ != nullptr) {
        commit_->Stage(file_, Serialized());
        return;
    }
    Save();
}

std::string PreferenceStore::Serialized() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* v = std::get_if<int>(&value)) {
            doc[key] = *v;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    return doc.dump(2) + "\n";
}

bool PreferenceStore::Save() {
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (AtomicFile::Write(file_, Serialized(), error))
        return true;
    if (log_ != nullptr)
        log_->Log("Settings not saved: " + error);
    return false;
}

}  // namespace cauldron
