#include "platform/FileCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "platform/CommitJournal.h"
#include "platform/Crc32c.h"
#include "platform/FileFaults.h"
#include "platform/KeepAside.h"
#include "platform/OutsideFile.h"

namespace cauldron {

namespace {

// Two whole saves at the game's limit and a settings file (a journal of version 1 held the
// contents): a larger journal is not ours.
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

// Opens a file of the folder for writing in place, never through a link (a link planted at
// its name goes, not what it points at). `created` says whether the name was new.
int OpenInPlace(const std::filesystem::path& path, bool& created) {
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        fd = ::open(path.c_str(), kFlags);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                created = false;
                return fd;
            }
            ::close(fd);
            errno = EEXIST;
            return -1;
        }
        if (errno != ELOOP && errno != ENOENT)
            return -1;
        if (errno == ELOOP)
            ::unlink(path.c_str());
    }
    return -1;
}

bool Fail(FileError& error, int code, const std::string& what) {
    error.code = code;
    error.message = what + ": " + std::strerror(code);
    return false;
}

// Whether the journal on disk holds a commit a start may have to finish (a link or anything
// else at its name counts: it must be replaced).
bool JournalHoldsACommit(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno != ENOENT;
    char head[CommitJournal::kFinishedMarkLength];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular || n < 0)
        return true;
    return CommitJournal::HoldsACommit(std::string_view(head, static_cast<std::size_t>(n)));
}

// A temporary a journal names, checked against what the journal says it holds. Nothing when
// it is not there (renamed already); its contents when `bytes` is given.
enum class TemporaryCheck { Gone, Matches, Differs };

TemporaryCheck CheckTemporary(const std::filesystem::path& path,
                              const CommitJournal::Intent& intent, std::string* bytes,
                              std::string& problem) {
    OutsideFile::Contents file = OutsideFile::Read(path, static_cast<std::uintmax_t>(intent.size),
                                                   OutsideFile::Links::Refuse);
    if (file.status == OutsideFile::Status::Missing)
        return TemporaryCheck::Gone;
    if (file.status == OutsideFile::Status::Failed) {
        problem = path.string() + ": " + file.error;
        return TemporaryCheck::Differs;
    }
    if (file.bytes.size() != intent.size || Crc32c::Of(file.bytes) != intent.checksum) {
        problem = path.string() + " does not hold what the journal says it holds";
        return TemporaryCheck::Differs;
    }
    if (bytes != nullptr)
        *bytes = std::move(file.bytes);
    return TemporaryCheck::Matches;
}

}  // namespace

FileCommit::FileCommit(std::filesystem::path folder, DebugLog* log)
    : folder_(std::move(folder)), log_(log) {
    journalLeft_ = JournalHoldsACommit(JournalPath());
}

std::filesystem::path FileCommit::JournalPath() const {
    return folder_ / CommitJournal::kFileName;
}

void FileCommit::Log(const std::string& line) const {
    if (log_ != nullptr)
        log_->Log(line);
}

void FileCommit::Stage(const std::filesystem::path& file, std::string bytes) {
    refused_.erase(file.filename().string());
    pending_[file.filename().string()] = std::move(bytes);
    changed_ = true;
}

void FileCommit::Refuse(const std::filesystem::path& file, FileError why) {
    refused_[file.filename().string()] = std::move(why);
    changed_ = true;
}

bool FileCommit::Commit() {
    changed_ = false;
    if (pending_.empty() && refused_.empty())
        return true;
    FileError error;
    const bool refused = !refused_.empty();
    if (refused)
        error = refused_.begin()->second;
    if (!refused && Write(error)) {
        pending_.clear();
        if (failing_)
            Log("Progress saved again: the settings and the save file are up to date");
        failing_ = false;
        return true;
    }
    lastError_ = error;
    ++failedCommits_;
    if (!failing_)
        ++failureRuns_;
    failing_ = true;
    Log("Progress not saved: " + error.message +
        "; the files on disk are kept as they were, and the next save tries again");
    return false;
}

bool FileCommit::WriteJournal(const std::string& bytes, FileError& error) {
    const std::filesystem::path path = JournalPath();
    if (journalLeft_)
        return AtomicFile::Write(path, bytes, error);
    int fault = FileFaults::Check(FileStep::Create, path);
    bool created = false;
    const int fd = fault != 0 ? -1 : OpenInPlace(path, created);
    if (fd < 0)
        return Fail(error, fault != 0 ? fault : errno, "cannot create " + path.string());
    const auto giveUp = [&](int code, const char* what) {
        ::close(fd);
        return Fail(error, code, std::string(what) + " " + path.string());
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        if ((fault = FileFaults::Check(FileStep::Write, path)) != 0)
            return giveUp(fault, "cannot write");
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return giveUp(errno, "cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // From the first byte written the journal on disk may hold this commit, whatever comes
    // next. It is not shortened: the record says its own length, and a journal that keeps its
    // size flushes its data alone.
    journalLeft_ = true;
    if ((fault = FileFaults::Check(FileStep::Flush, path)) != 0)
        return giveUp(fault, "cannot flush");
    if ((created ? ::fsync(fd) : ::fdatasync(fd)) != 0)
        return giveUp(errno, "cannot flush");
    fault = FileFaults::Check(FileStep::Close, path);
    if (::close(fd) != 0 && fault == 0)
        fault = errno;
    if (fault != 0)
        return Fail(error, fault, "cannot close " + path.string());
    // A new name must be on disk before the renames that it finishes after a crash.
    if (created)
        AtomicFile::FlushFolder(folder_);
    return true;
}

void FileCommit::EmptyJournal() {
    const int fd =
        ::open(JournalPath().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const char finished[CommitJournal::kFinishedMarkLength] = {};
    if (fd >= 0 && ::pwrite(fd, finished, sizeof finished, 0) == sizeof finished) {
        // Not flushed: a journal that comes back after a crash names temporaries that were
        // all renamed, and finishing it again changes nothing.
        journalLeft_ = false;
    } else {
        // The files are whole and current; a journal left behind is replaced whole by the
        // next commit, and a start finds nothing of it left to do.
        Log("Commit journal " + JournalPath().string() +
            " not marked finished: " + std::strerror(errno));
    }
    if (fd >= 0)
        ::close(fd);
}

bool FileCommit::Write(FileError& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // A single file needs no journal, its own rename replaces it whole; but a journal left on
    // disk must be replaced, or the next start would finish its older commit over this one.
    if (pending_.size() == 1 && !journalLeft_) {
        const auto& [name, bytes] = *pending_.begin();
        return AtomicFile::Write(folder_ / name, bytes, error);
    }
    std::vector<CommitJournal::Intent> intents;
    std::vector<std::filesystem::path> temps;
    const auto dropTemporaries = [&temps] {
        for (const std::filesystem::path& t : temps)
            ::unlink(t.c_str());
    };
    for (const auto& [name, bytes] : pending_) {
        std::optional<std::filesystem::path> temp =
            AtomicFile::WriteTemporary(folder_ / name, bytes, error);
        if (!temp) {
            dropTemporaries();
            return false;
        }
        intents.push_back({name, temp->filename().string(), bytes.size(), Crc32c::Of(bytes)});
        temps.push_back(std::move(*temp));
    }
    const bool journalWasLeft = journalLeft_;
    if (!WriteJournal(CommitJournal::Encode(intents), error)) {
        // A journal cut off is ignored at the next start. One that reached the disk whole
        // while its flush failed may still be finished there: its temporaries stay until a
        // later commit has gone through.
        if (journalLeft_ && !journalWasLeft)
            leftTemporaries_.insert(leftTemporaries_.end(), temps.begin(), temps.end());
        else
            dropTemporaries();
        return false;
    }
    for (std::size_t i = 0; i < intents.size(); ++i) {
        if (!AtomicFile::Rename(temps[i], folder_ / intents[i].name, error)) {
            // The journal on disk finishes this commit at the next start; the temporaries it
            // names stay for that, and the next commit supersedes them.
            leftTemporaries_.insert(leftTemporaries_.end(), temps.begin() + static_cast<long>(i),
                                    temps.end());
            return false;
        }
    }
    AtomicFile::FlushFolder(folder_);
    EmptyJournal();
    for (const std::filesystem::path& t : leftTemporaries_)
        ::unlink(t.c_str());
    leftTemporaries_.clear();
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
    const auto clean = [&](const std::set<std::string>& keep = {}) {
        const int stale = AtomicFile::RemoveStaleTemporaries(folder, keep);
        if (stale > 0)
            say("Removed " + std::to_string(stale) + " temporary file(s) left by an earlier run");
    };
    const std::filesystem::path path = folder / CommitJournal::kFileName;
    bool present = false;
    std::string error;
    const std::optional<std::string> bytes = ReadJournal(path, present, error);
    if (!present || (bytes && !CommitJournal::HoldsACommit(*bytes))) {
        clean();
        return Recovery::Clean;
    }
    if (!bytes) {
        say("Commit journal " + path.string() + " left as it is: " + error);
        clean();
        return Recovery::Failed;
    }
    CommitJournal::Refusal refusal = CommitJournal::Refusal::Torn;
    const std::optional<CommitJournal::Contents> journal =
        CommitJournal::Decode(*bytes, error, &refusal);
    if (!journal && refusal == CommitJournal::Refusal::UnknownVersion) {
        // A newer game's: not ours to finish, nor to throw away.
        std::string problem;
        const std::optional<std::filesystem::path> aside =
            KeepAside::Move(path, KeepAside::StampNow(), problem);
        say("Commit journal " + path.string() + " is not one this game can finish (" + error +
            "); " + (aside ? "kept as " + aside->string() : "left as it is (" + problem + ")") +
            ", and the files are read as they are");
        clean();
        return Recovery::KeptAside;
    }
    if (!journal) {
        // A journal is complete before any file is touched, so a torn one means the files
        // still hold the last commit.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        say("Commit journal " + path.string() + " ignored (" + error +
            "): the last save was cut off before it began, and the files are as before it");
        clean();
        return Recovery::TornIgnored;
    }
    if (journal->version == 1) {
        // Written by an earlier version of the game, the contents inside it.
        for (const CommitJournal::Entry& e : journal->entries) {
            FileError failure;
            if (!AtomicFile::Write(folder / e.name, e.bytes, failure, false)) {
                say("Commit journal " + path.string() + " could not be applied (" +
                    failure.message + "); it is kept, and this run starts from its contents");
                if (unapplied != nullptr)
                    *unapplied = journal->entries;
                clean();
                return Recovery::Failed;
            }
        }
    } else {
        // Every temporary still there must hold what the journal says before any is renamed.
        std::vector<const CommitJournal::Intent*> waiting;
        for (const CommitJournal::Intent& i : journal->intents) {
            std::string problem;
            switch (CheckTemporary(folder / i.temporary, i, nullptr, problem)) {
                case TemporaryCheck::Gone:
                    break;
                case TemporaryCheck::Matches:
                    waiting.push_back(&i);
                    break;
                case TemporaryCheck::Differs:
                    say("Commit journal " + path.string() + " could not be applied (" + problem +
                        "); it is kept, and the files are read as they are");
                    clean();
                    return Recovery::Failed;
            }
        }
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            FileError failure;
            if (AtomicFile::Rename(folder / waiting[k]->temporary, folder / waiting[k]->name,
                                   failure)) {
                continue;
            }
            say("Commit journal " + path.string() + " could not be applied (" + failure.message +
                "); it is kept, and this run starts from its contents");
            std::set<std::string> keep;
            std::vector<CommitJournal::Entry> left;
            for (std::size_t j = k; j < waiting.size(); ++j) {
                std::string contents;
                std::string problem;
                CheckTemporary(folder / waiting[j]->temporary, *waiting[j], &contents, problem);
                keep.insert(waiting[j]->temporary);
                left.push_back({waiting[j]->name, std::move(contents)});
            }
            if (unapplied != nullptr)
                *unapplied = std::move(left);
            clean(keep);
            return Recovery::Failed;
        }
        if (waiting.empty()) {
            // Every rename had been made: the commit was over but for emptying the journal.
            std::error_code ec;
            std::filesystem::remove(path, ec);
            clean();
            return Recovery::Clean;
        }
    }
    AtomicFile::FlushFolder(folder);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    say("Finished the save that was cut off: " +
        std::to_string(journal->version == 1 ? journal->entries.size() : journal->intents.size()) +
        " file(s) written from " + path.string());
    clean();
    return Recovery::RolledForward;
}

}  // namespace cauldron
