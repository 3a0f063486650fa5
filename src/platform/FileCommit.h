#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CommitJournal.h"
#include "platform/DebugLog.h"

namespace cauldron {

// Puts the new contents of several files of one folder on disk as one change, so that what one
// player action changes in the settings and in the save arrives together or not at all.
//
// The files' owners stage their new contents; Commit writes them all: first the journal beside
// them (both contents and a checksum, flushed), then each file through a temporary and a
// rename, then a flush of the files and the folder, and last the journal goes. A commit cut off
// anywhere after the journal is rolled forward by Recover at the next start.
//
// A commit that fails keeps what it could not write staged: the next Commit (and the one at
// quit) tries it again together with whatever changed meanwhile, and Failing() stays true
// until one succeeds, so the player can be told while progress is not being kept.
class FileCommit {
  public:
    // How a start found the folder.
    enum class Recovery {
        Clean,          // no journal: the last commit finished
        RolledForward,  // a whole journal: its files were written again from it
        TornIgnored,    // a journal cut off before any file was touched: removed
        Failed,         // a whole journal that could not be applied: left for the next start
    };

    FileCommit(std::filesystem::path folder, DebugLog* log);

    // Sets what `file` (a file of the folder, by path or by name) is to hold after the next
    // commit, replacing anything staged for it before.
    void Stage(const std::filesystem::path& file, std::string bytes);
    bool HasPending() const { return !pending_.empty(); }
    // What is staged for the file of this name and not yet on disk, or null.
    const std::string* Pending(const std::string& name) const;
    // Something was staged since the last commit was tried.
    bool HasNewChanges() const { return changed_; }

    // Writes everything staged as one commit. True when it all reached the disk (or there was
    // nothing to write).
    bool Commit();

    // The last commit failed and nothing has succeeded since.
    bool Failing() const { return failing_; }
    // How many runs of failures there have been (a run ends with a commit that succeeds).
    int FailureRuns() const { return failureRuns_; }
    const FileError& LastError() const { return lastError_; }

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path JournalPath() const;

    // Run at start, before anything reads the folder's files: rolls a whole journal forward,
    // drops a torn one and removes the temporary files that a killed run left behind. When a
    // whole journal cannot be applied (the disk still full), its entries are handed back in
    // `unapplied`: the files on disk may then be half of that commit, and the run must take
    // the journal's contents instead of them.
    static Recovery Recover(const std::filesystem::path& folder, DebugLog* log,
                            std::vector<CommitJournal::Entry>* unapplied = nullptr);

  private:
    bool Write(FileError& error);
    void Log(const std::string& line) const;

    std::filesystem::path folder_;
    DebugLog* log_;
    std::map<std::string, std::string> pending_;
    bool changed_ = false;
    // A journal is on disk (one that could not be removed, or one a start could not apply).
    bool journalLeft_ = false;
    bool failing_ = false;
    int failureRuns_ = 0;
    FileError lastError_;
};

}  // namespace cauldron
