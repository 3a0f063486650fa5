#include "platform/FileCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/CommitJournal.h"

namespace cauldron {

namespace {

// Two whole saves at the game's limit and a settings file: a larger journal is not ours.
constexpr std::uintmax_t kLargestJournal = 160u * 1024u * 1024u;

// The journal's bytes; nothing when there is none; the reason in `error` when there is
// something at its name that cannot be read as a file of bounded size.
std::optional<std::string> ReadJournal(const std::filesystem::path& path, bool& present,
                                       std::string& error) {
    present = false;
    // Never blocks on a FIFO, never follows a link out of the folder.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        present = true;
        error = std::string("cannot open it: ") + std::strerror(errno);
        return std::nullopt;
    }
    present = true;
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > kLargestJournal) {
        error = "it is " + std::to_string(st.st_size) + " bytes, more than a journal can be";
    } else {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = std::string("cannot read it: ") + std::strerror(errno);
                break;
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    if (!error.empty())
        return std::nullopt;
    return bytes;
}

}  // namespace

FileCommit::FileCommit(std::filesystem::path folder, DebugLog* log)
    : folder_(std::move(folder)), log_(log) {
    std::error_code ec;
    journalLeft_ = std::filesystem::exists(std::filesystem::symlink_status(JournalPath(), ec));
}

std::filesystem::path FileCommit::JournalPath() const {
    return folder_ / CommitJournal::kFileName;
}

void FileCommit::Log(const std::string& line) const {
    if (log_ != nullptr)
        log_->Log(line);
}

void FileCommit::Stage(const std::filesystem::path& file, std::string bytes) {
    pending_[file.filename().string()] = std::move(bytes);
    changed_ = true;
}

bool FileCommit::Commit() {
    changed_ = false;
    if (pending_.empty())
        return true;
    FileError error;
    if (Write(error)) {
        pending_.clear();
        if (failing_)
            Log("Progress saved again: the settings and the save file are up to date");
        failing_ = false;
        return true;
    }
    lastError_ = error;
    if (!failing_)
        ++failureRuns_;
    failing_ = true;
    Log("Progress not saved: " + error.message +
        "; the files on disk are kept as they were, and the next save tries again");
    return false;
}

bool FileCommit::Write(FileError& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::vector<CommitJournal::Entry> entries;
    entries.reserve(pending_.size());
    for (const auto& [name, bytes] : pending_)
        entries.push_back({name, bytes});
    // A single file needs no journal, its own rename replaces it whole; but a journal left on
    // disk must be replaced, or the next start would roll its older contents forward.
    const bool journal = entries.size() > 1 || journalLeft_;
    if (journal) {
        if (!AtomicFile::Write(JournalPath(), CommitJournal::Encode(entries), error))
            return false;
        journalLeft_ = true;
    }
    for (const CommitJournal::Entry& e : entries) {
        if (!AtomicFile::Write(folder_ / e.name, e.bytes, error, false))
            return false;
    }
    AtomicFile::FlushFolder(folder_);
    if (!journal)
        return true;
    journalLeft_ = ::unlink(JournalPath().c_str()) != 0 && errno != ENOENT;
    if (journalLeft_) {
        // The files are whole and current; a journal left behind only writes them again, the
        // same, at the next start.
        Log("Commit journal " + JournalPath().string() + " not removed: " + std::strerror(errno));
    }
    return true;
}

const std::string* FileCommit::Pending(const std::string& name) const {
    auto it = pending_.find(name);
    return it != pending_.end() ? &it->second : nullptr;
}

FileCommit::Recovery FileCommit::Recover(const std::filesystem::path& folder, DebugLog* log,
                                         std::vector<CommitJournal::Entry>* unapplied) {
    const auto say = [log](const std::string& line) {
        if (log != nullptr)
            log->Log(line);
    };
    const int stale = AtomicFile::RemoveStaleTemporaries(folder);
    if (stale > 0)
        say("Removed " + std::to_string(stale) + " temporary file(s) left by an earlier run");

    const std::filesystem::path path = folder / CommitJournal::kFileName;
    bool present = false;
    std::string error;
    const std::optional<std::string> bytes = ReadJournal(path, present, error);
    if (!present)
        return Recovery::Clean;
    if (!bytes) {
        say("Commit journal " + path.string() + " left as it is: " + error);
        return Recovery::Failed;
    }
    auto entries = CommitJournal::Decode(*bytes, error);
    if (!entries) {
        // A journal is complete before any file is touched, so a torn one means the files
        // still hold the last commit.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        say("Commit journal " + path.string() + " ignored (" + error +
            "): the last save was cut off before it began, and the files are as before it");
        return Recovery::TornIgnored;
    }
    for (const CommitJournal::Entry& e : *entries) {
        FileError failure;
        if (!AtomicFile::Write(folder / e.name, e.bytes, failure, false)) {
            say("Commit journal " + path.string() + " could not be applied (" + failure.message +
                "); it is kept, and this run starts from its contents");
            if (unapplied != nullptr)
                *unapplied = std::move(*entries);
            return Recovery::Failed;
        }
    }
    AtomicFile::FlushFolder(folder);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    say("Finished the save that was cut off: " + std::to_string(entries->size()) +
        " file(s) written from " + path.string());
    return Recovery::RolledForward;
}

}  // namespace cauldron
