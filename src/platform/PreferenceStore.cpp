/*
 * Keeps the settings in one in-memory map and turns it into JSON text and back. Construction fills
 * the map through Load, from contents still pending in the commit or else from the file, with
 * FlatObject checking each value as the parser delivers it. Getters only look at the map, while a
 * setter that alters it calls Changed, which hands the whole serialized map to the commit when
 * there is one and otherwise writes the file at once. Contents that fail to read leave the map
 * empty and the reason in unreadable_.
 */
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

// Without a commit, Load looks at the file alone and each change is saved at once.
PreferenceStore::PreferenceStore(std::filesystem::path file, DebugLog* log)
    : file_(std::move(file)), log_(log) {
    Load();
}

// The commit has to be in place before Load runs, since Load asks it for pending contents. The
// pointer is kept and used again on later changes, so the commit must outlive those calls.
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
        // A missing file is an ordinary first start: the map stays empty and unreadable_ stays
        // unset.
        if (file.status == OutsideFile::Status::Missing)
            return;
    }
    std::string problem = file.error;
    // Bytes are parsed only if the read itself reported no error, so the first problem found is
    // the one reported.
    if (problem.empty())
        problem = ReadValues(file.bytes, values_);
    if (problem.empty())
        return;
    // The reader stores values as it meets them, so a file that breaks off halfway has already
    // left some here; dropping them makes the start all defaults rather than a mixture.
    values_.clear();
    std::string error;
    const std::optional<std::filesystem::path> aside =
        KeepAside::Move(file_, KeepAside::StampNow(), error);
    // Recorded before the log is checked, so UnreadableAtStart answers even for a store without a
    // log.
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

namespace {

// Reads the one flat object a settings file is, straight into the store's values, as the
// parser meets them: nothing is built that the store does not keep, and the first thing that
// is not a key with a whole number or a text (a nested array, say) ends the reading there.
class FlatObject : public nlohmann::json_sax<nlohmann::json> {
  public:
    FlatObject(std::map<std::string, std::variant<int, std::string>>& values, std::size_t mostKeys)
        : values_(values), mostKeys_(mostKeys) {}

    const std::string& Problem() const { return problem_; }

    bool start_object(std::size_t) override {
        // The depth is raised before Refuse runs, so a nested object is reported under its key,
        // while the outermost one passes.
        if (depth_++ == 0)
            return true;
        return Refuse();
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool key(string_t& name) override {
        // A key already stored passes even at the limit, because it replaces a value and adds no
        // entry; the last of several duplicates wins.
        if (values_.size() >= mostKeys_ && !values_.contains(name)) {
            problem_ = "more than the " + std::to_string(mostKeys_) + " keys a settings file holds";
            return false;
        }
        key_ = name;
        return true;
    }
    bool number_integer(number_integer_t n) override {
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return OutOfRange();
        return Take(static_cast<int>(n));
    }
    // The parser delivers non-negative integers here and negative ones to number_integer, so
    // 2147483648 is refused here and -2147483649 there.
    bool number_unsigned(number_unsigned_t n) override {
        if (n > static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
            return OutOfRange();
        return Take(static_cast<int>(n));
    }
    bool string(string_t& text) override {
        // Depth 0 means the text is the whole document, with no key to store it under.
        if (depth_ != 1)
            return Refuse();
        values_[key_] = std::move(text);
        return true;
    }
    bool null() override { return Refuse(); }
    bool boolean(bool) override { return Refuse(); }
    bool number_float(number_float_t, const string_t&) override { return Refuse(); }
    bool binary(binary_t&) override { return Refuse(); }
    bool start_array(std::size_t) override { return Refuse(); }
    bool end_array() override { return Refuse(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        problem_ = e.what();
        return false;
    }

  private:
    bool Take(int n) {
        if (depth_ != 1)
            return Refuse();
        values_[key_] = n;
        return true;
    }
    bool Refuse() {
        problem_ = depth_ == 0 ? "not a JSON object"
                               : "\"" + key_ + "\" is neither a whole number nor a text";
        return false;
    }
    bool OutOfRange() {
        problem_ = "\"" + key_ + "\" is out of range";
        return false;
    }

    std::map<std::string, std::variant<int, std::string>>& values_;
    std::size_t mostKeys_;
    std::string key_;
    int depth_ = 0;
    std::string problem_;
};

}  // namespace

// Entries already in the map are kept and count towards the key limit, so pass an empty map to
// read a file by itself.
std::string PreferenceStore::ReadValues(const std::string& bytes, Values& values) {
    FlatObject reader(values, kMostKeys);
    const bool whole = nlohmann::json::sax_parse(bytes, &reader);
    if (whole && reader.Problem().empty())
        return {};
    return reader.Problem().empty() ? "not a JSON object" : reader.Problem();
}

bool PreferenceStore::HoldsText(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    // A text is not converted: a key holding "5" gives the default.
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
    // The comparison covers the type as well as the value: setting 5 over the text "5" counts as a
    // change and turns the entry into a number, while 5 over 5 causes no write.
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
    // The commit receives the full contents, not the single change. Without one, a failed save is
    // only logged and the new value stays in memory.
    if (commit_ != nullptr) {
        commit_->Stage(file_, Serialized());
        return;
    }
    Save();
}

// The map is ordered by key, so equal values give equal bytes whatever order they were set in.
// Texts must be valid UTF-8, or dump throws.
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
    // A failure to create the folder is not reported here; the write that follows then fails and
    // supplies the error. Save goes straight to the file even when the store has a commit.
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (AtomicFile::Write(file_, Serialized(), error))
        return true;
    if (log_ != nullptr)
        log_->Log("Settings not saved: " + error);
    return false;
}

}  // namespace cauldron
