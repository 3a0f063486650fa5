#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "persistence/WorkshopArchive.h"

namespace cauldron {

class DebugLog;
class FileCommit;

// A data folder's workshop put into one file (WorkshopArchive) and back, for the command
// line's --export and --import.
//
// An import takes nothing on trust: the file is checked as a start checks the data folder
// (the save decodes, the settings read, the cauldron's file is an object, none of them from a
// newer release) before anything is touched, and its files then replace the folder's in one
// commit, so a crash leaves the old workshop or the new one, never a mix.
class WorkshopTransfer {
  public:
    using Entries = std::vector<WorkshopArchive::Entry>;

    // The folder's workshop as an archive carries it. A file `commit` has staged and not yet
    // written is taken from there (in the game, what the last frame changed); the others are
    // read from the folder. Nothing, with the reason in `error`, when the folder holds no save
    // or one that cannot be read.
    static std::optional<Entries> Gather(const std::filesystem::path& folder,
                                         const FileCommit* commit, std::string& error);
    // Empty when the entries are a workshop this game can play; else why not, for a line that
    // begins "the file ...".
    static std::string Problem(const Entries& entries);

    // The archive at `file` read and checked; nothing with the reason ("the file ...") when it
    // is refused.
    static std::optional<Entries> ReadFile(const std::filesystem::path& file, std::string& error);
    // Writes the archive at `file` (through a temporary and a rename).
    static bool WriteFile(const std::filesystem::path& file, const Entries& entries,
                          std::string& error);
    // Replaces the workshop in `folder` by the entries (checked by Problem) in one commit: a
    // cut-off commit is finished first, a cauldron the entries leave out is emptied, and a
    // folder written by a newer release is refused and left as it is. False, with why, when
    // nothing was changed.
    static bool Apply(const std::filesystem::path& folder, const Entries& entries, DebugLog* log,
                      std::string& error);

    // The command line's --export FILE and --import FILE on the data folder: they say what they
    // did on `out` or why not on `err`, and answer the exit status.
    static int RunExport(const std::filesystem::path& folder, const std::filesystem::path& file,
                         std::ostream& out, std::ostream& err);
    static int RunImport(const std::filesystem::path& folder, const std::filesystem::path& file,
                         std::ostream& out, std::ostream& err);
};

}  // namespace cauldron
