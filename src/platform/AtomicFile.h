#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace cauldron {

// Why a file operation failed: the errno value (so a caller can tell a full disk from a
// read-only folder) and a line that names the step and the file.
struct FileError {
    int code = 0;
    std::string message;
};

// Replaces a file's contents so that a crash or a full disk at any moment leaves either the old
// file or the new one, never half of one: write a temporary file beside it, flush it to disk,
// rename it over the old name, then flush the folder.
//
// Every step goes through the FileFaults seam, so tests can make any one of them fail.
class AtomicFile {
  public:
    // False, with the reason in `error`, when anything failed; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view bytes,
                      std::string& error);
    // The same, with the errno kept. `flushFolder` false leaves the folder unflushed, for a
    // caller that replaces several files and flushes the folder once after them.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, FileError& error,
                      bool flushFolder = true);
    // The first half of Write: the contents in a fresh temporary file beside `path`, flushed
    // and closed. Its path, or nothing with the reason in `error` (nothing is then left).
    static std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& path,
                                                               std::string_view bytes,
                                                               FileError& error);
    // The second half: the temporary renamed over `path` (the folder left unflushed).
    static bool Rename(const std::filesystem::path& temp, const std::filesystem::path& path,
                       FileError& error);
    // Makes the renames done in a folder durable. Best effort: some file systems cannot.
    static void FlushFolder(const std::filesystem::path& folder);

    // A fresh temporary name for writing `path`: "<name>.tmp.<process id>.<16 random hex
    // digits>". The process id tells a later start whose it was; the random part keeps anyone
    // from guessing it beforehand, and the file is made with O_EXCL and O_NOFOLLOW, so nothing
    // planted at a name (a link out of the folder, say) is ever written through.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
    // Removes the temporary files in `folder` that a process which is gone left behind (a
    // crash between creating one and renaming it), those of the older "<name>.tmp" and
    // "<name>.tmp.<process id>" forms, and anything at a temporary's name that is not a
    // regular file (never one of ours). Files of a process still running are left alone.
    // Answers how many were removed.
    // Those named in `keep` stay whatever their owner (the temporaries of a commit that a
    // start could not finish yet).
    static int RemoveStaleTemporaries(const std::filesystem::path& folder,
                                      const std::set<std::string>& keep = {});
};

}  // namespace cauldron
