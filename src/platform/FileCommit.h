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
// The files' owners stage their new contents; Commit writes them all: first each file's new
// contents to a temporary beside it, flushed; then the journal, which names those temporaries
// and their checksums (some hundred bytes, written in place over the finished journal of the
// last commit, and flushed); then the renames, one flush of the folder, and last the journal
// is marked finished. A commit cut off anywhere after the journal is finished by Recover at the
// next start. Beside a plain write of the same files it costs one small flush more and one flush of
// the folder less, whatever the size of the files.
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
        KeptAside,      // a journal of a version this game does not know: kept under a name
                        // of its own, the files as they are
    };

    FileCommit(std::filesystem::path folder, DebugLog* log);

    // Sets what `file` (a file of the folder, by path or by name) is to hold after the next
    // commit, replacing anything staged for it before.
    void Stage(const std::filesystem::path& file, std::string bytes);
    bool HasPending() const { return !pending_.empty(); }
    // The owner of `file` could not make contents for it that may be written (the save grew
    // past what a save file can hold): until it stages new ones, every commit fails with `why`
    // and writes nothing, so that the other files never run ahead of it on disk.
    void Refuse(const std::filesystem::path& file, FileError why);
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
    // How many commits have failed in all.
    int FailedCommits() const { return failedCommits_; }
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
    // The journal's new contents on disk and flushed, in place over an empty journal, or
    // whole through a temporary over one a failed commit left (a crash midway through writing
    // it in place would lose the record that finishes that commit).
    bool WriteJournal(const std::string& bytes, FileError& error);
    void EmptyJournal();
    void Log(const std::string& line) const;

    std::filesystem::path folder_;
    DebugLog* log_;
    std::map<std::string, std::string> pending_;
    std::map<std::string, FileError> refused_;
    bool changed_ = false;
    // A journal that is not empty is on disk (a failed commit's, one that could not be
    // emptied, or one a start could not apply).
    bool journalLeft_ = false;
    // Temporaries of failed commits that the journal on disk may still name: they go once a
    // later commit has gone through.
    std::vector<std::filesystem::path> leftTemporaries_;
    bool failing_ = false;
    int failureRuns_ = 0;
    int failedCommits_ = 0;
    FileError lastError_;
};

}  // namespace cauldron
