#include "app/WorkshopTransfer.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <variant>

#include "brewing/CauldronKeeper.h"
#include "nrbf/SaveCodec.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveLoadManager.h"
#include "persistence/SaveRelease.h"
#include "platform/AtomicFile.h"
#include "platform/FileCommit.h"
#include "platform/FolderLock.h"
#include "platform/OutsideFile.h"
#include "platform/PreferenceStore.h"

namespace cauldron {

namespace {

constexpr const char* kSave = SaveLoadManager::kFileName;
constexpr const char* kPrefs = "prefs.json";
constexpr const char* kCauldron = CauldronKeeper::kFileName;
constexpr const char* kNewer = "was saved by a newer version of Cauldron";

const std::string* Find(const WorkshopTransfer::Entries& entries, const std::string& name) {
    for (const WorkshopArchive::Entry& e : entries) {
        if (e.name == name)
            return &e.bytes;
    }
    return nullptr;
}

// Empty when the save decodes into what this release knows; else why not.
std::string SaveProblem(const std::string& bytes) {
    if (bytes.empty())
        return "holds an empty save";
    if (bytes.size() > SaveFile::kLargestFile)
        return "holds a save larger than any this game writes";
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto decoded = nrbf::SaveCodec::Decode(std::span(data, bytes.size()));
    if (const auto* error = std::get_if<nrbf::DecodeError>(&decoded))
        return "holds a save that cannot be read (" + error->Describe() + ")";
    if (!std::get<nrbf::Save>(decoded).unknownMembers.empty())
        return kNewer;
    return {};
}

// Empty when the settings read as a start reads them and name no newer release.
std::string PrefsProblem(const std::string& bytes) {
    if (bytes.size() > PreferenceStore::kLargestFile)
        return "holds settings larger than any this game writes";
    PreferenceStore::Values values;
    if (const std::string problem = PreferenceStore::ReadValues(bytes, values); !problem.empty())
        return "holds settings that cannot be read (" + problem + ")";
    const auto release = values.find(SaveRelease::kKey);
    if (release != values.end()) {
        const int* number = std::get_if<int>(&release->second);
        if (number == nullptr)
            return "holds settings that cannot be read (its release is not a number)";
        if (*number > SaveRelease::kCurrent)
            return kNewer;
    }
    return {};
}

std::string CauldronProblem(const std::string& bytes) {
    if (bytes.size() > CauldronKeeper::kLargestFile)
        return "holds a cauldron larger than any this game writes";
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return "holds a cauldron that cannot be read (it is not a JSON object)";
    return {};
}

// Whether the folder's own files were written by a newer release, which this one never writes
// over (their fields would be lost).
bool HeldByNewerRelease(const std::filesystem::path& folder) {
    const OutsideFile::Contents prefs = OutsideFile::Read(
        folder / kPrefs, PreferenceStore::kLargestFile, OutsideFile::Links::Refuse);
    if (prefs.status == OutsideFile::Status::Read && PrefsProblem(prefs.bytes) == kNewer)
        return true;
    const SaveFile::Contents save = SaveFile::Read(folder / kSave);
    return save.status == SaveFile::Status::Read && SaveProblem(save.bytes) == kNewer;
}

}  // namespace

std::optional<WorkshopTransfer::Entries> WorkshopTransfer::Gather(
    const std::filesystem::path& folder, const FileCommit* commit, std::string& error) {
    Entries entries;
    for (const std::string& name : WorkshopArchive::Names()) {
        if (const std::string* pending = commit != nullptr ? commit->Pending(name) : nullptr) {
            entries.push_back({name, *pending});
            continue;
        }
        const std::uintmax_t limit = name == kSave    ? SaveFile::kLargestFile
                                     : name == kPrefs ? PreferenceStore::kLargestFile
                                                      : CauldronKeeper::kLargestFile;
        OutsideFile::Contents file =
            OutsideFile::Read(folder / name, limit, OutsideFile::Links::Refuse);
        if (file.status == OutsideFile::Status::Failed) {
            error = (folder / name).string() + ": " + file.error;
            return std::nullopt;
        }
        if (file.status == OutsideFile::Status::Read) {
            entries.push_back({name, std::move(file.bytes)});
        } else if (name == kSave) {
            error = "there is no saved workshop in " + folder.string() + " yet";
            return std::nullopt;
        } else if (name == kPrefs) {
            // No settings file: every setting at its default, as the game reads such a folder.
            entries.push_back({name, "{}\n"});
        }
    }
    return entries;
}

std::string WorkshopTransfer::Problem(const Entries& entries) {
    const std::string* save = Find(entries, kSave);
    const std::string* prefs = Find(entries, kPrefs);
    if (save == nullptr || prefs == nullptr)
        return save == nullptr ? "holds no save" : "holds no settings";
    // The release first: a newer game's save may well not decode here, and that is why.
    if (std::string problem = PrefsProblem(*prefs); !problem.empty())
        return problem;
    if (std::string problem = SaveProblem(*save); !problem.empty())
        return problem;
    if (const std::string* cauldron = Find(entries, kCauldron))
        return CauldronProblem(*cauldron);
    return {};
}

std::optional<WorkshopTransfer::Entries> WorkshopTransfer::ReadFile(
    const std::filesystem::path& file, std::string& error) {
    const OutsideFile::Contents contents = OutsideFile::Read(file, WorkshopArchive::kLargestFile);
    if (contents.status != OutsideFile::Status::Read) {
        error = contents.status == OutsideFile::Status::Missing
                    ? "does not exist"
                    : "cannot be read (" + contents.error + ")";
        return std::nullopt;
    }
    std::optional<Entries> entries = WorkshopArchive::Decode(contents.bytes, error);
    if (!entries)
        return std::nullopt;
    if (error = Problem(*entries); !error.empty())
        return std::nullopt;
    return entries;
}

bool WorkshopTransfer::WriteFile(const std::filesystem::path& file, const Entries& entries,
                                 std::string& error) {
    return AtomicFile::Write(file, WorkshopArchive::Encode(entries), error);
}

bool WorkshopTransfer::Apply(const std::filesystem::path& folder, const Entries& entries,
                             DebugLog* log, std::string& error) {
    if (const std::string problem = Problem(entries); !problem.empty()) {
        error = "the file " + problem;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A game playing on the folder would write its own workshop over the import at its next
    // save; held until the commit is done, so that none starts meanwhile either.
    const FolderLock lock(folder);
    if (lock.GetState() == FolderLock::State::HeldElsewhere) {
        error = "the workshop in " + folder.string() + " is open in the game; quit it first";
        return false;
    }
    // A commit cut off by a crash would otherwise be rolled forward over the import at the
    // next start.
    if (FileCommit::Recover(folder, log) == FileCommit::Recovery::Failed) {
        error = "an earlier save in " + folder.string() + " could not be finished";
        return false;
    }
    if (HeldByNewerRelease(folder)) {
        error = "the workshop in " + folder.string() +
                " was saved by a newer version of Cauldron, and is kept as it is";
        return false;
    }
    FileCommit commit(folder, log);
    for (const WorkshopArchive::Entry& e : entries)
        commit.Stage(folder / e.name, e.bytes);
    // The file of a workshop with nothing on its plates: what lies on this folder's goes too.
    if (Find(entries, kCauldron) == nullptr)
        commit.Stage(folder / kCauldron, CauldronKeeper::EmptyText());
    if (!commit.Commit()) {
        error = commit.LastError().message;
        return false;
    }
    return true;
}

int WorkshopTransfer::RunExport(const std::filesystem::path& folder,
                                const std::filesystem::path& file, std::ostream& out,
                                std::ostream& err) {
    std::string error;
    std::error_code ec;
    // A game playing on the folder may be in the middle of a commit, and the files on disk
    // are then half of it. A folder no game has played on has no lock file, and gets none.
    std::optional<FolderLock> lock;
    if (std::filesystem::exists(
            std::filesystem::symlink_status(folder / FolderLock::kFileName, ec)))
        lock.emplace(folder);
    if (lock && lock->GetState() == FolderLock::State::HeldElsewhere) {
        err << "cauldron: cannot export: the workshop in " << folder.string()
            << " is open in the game; quit it first\n";
        return 1;
    }
    // What a crash cut off is part of the workshop: finished before it is read.
    if (lock && lock->GetState() == FolderLock::State::Held)
        FileCommit::Recover(folder, nullptr);
    std::optional<Entries> entries = Gather(folder, nullptr, error);
    if (entries) {
        if (const std::string problem = Problem(*entries); !problem.empty() && problem != kNewer)
            error = "the workshop in " + folder.string() + " " + problem;
    }
    if (!entries || !error.empty()) {
        err << "cauldron: cannot export: " << error << '\n';
        return 1;
    }
    if (!WriteFile(file, *entries, error)) {
        err << "cauldron: cannot export: " << error << '\n';
        return 1;
    }
    out << "Exported the workshop in " << folder.string() << " to " << file.string() << '\n';
    return 0;
}

int WorkshopTransfer::RunImport(const std::filesystem::path& folder,
                                const std::filesystem::path& file, std::ostream& out,
                                std::ostream& err) {
    std::string error;
    const std::optional<Entries> entries = ReadFile(file, error);
    if (!entries) {
        err << "cauldron: not imported: " << file.string() << ' ' << error << "; the workshop in "
            << folder.string() << " is unchanged\n";
        return 1;
    }
    if (!Apply(folder, *entries, nullptr, error)) {
        err << "cauldron: not imported: " << error << "; the workshop in " << folder.string()
            << " is unchanged\n";
        return 1;
    }
    out << "Imported the workshop from " << file.string() << " into " << folder.string() << '\n';
    return 0;
}

}  // namespace cauldron
