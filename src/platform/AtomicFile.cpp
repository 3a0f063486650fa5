/*
 * Replaces files by way of a temporary neighbour and clears out neighbours that ended processes
 * left. Write runs WriteTemporary, then Rename, then FlushFolder unless told not to; a caller
 * replacing several files can run the halves itself and flush once. The name built by
 * TemporaryPath is what TemporaryOwner later parses, so the two must change together. A failure
 * travels up as a FileError holding an errno value, whether the system or FileFaults supplied it.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "platform/FileFaults.h"

namespace cauldron {

namespace {

// The code comes in as a value, so building the message cannot disturb it; the constant false lets
// callers return the call directly.
bool Fail(FileError& error, int code, const char* what, const std::filesystem::path& path) {
    error.code = code;
    error.message = std::string(what) + " " + path.string() + ": " + std::strerror(code);
    return false;
}

// The step's injected fault, or the system's own answer.
int Injected(FileStep step, const std::filesystem::path& path) {
    return FileFaults::Check(step, path);
}

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kRandomDigits = 16;

// Empty text passes, so callers check the length separately.
bool AllOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// The process id in "<name>.tmp.<digits>" and "<name>.tmp.<digits>.<16 hex digits>"; 0 for
// "<name>.tmp"; -1 when the name is not a temporary file's.
long TemporaryOwner(const std::string& name) {
    // Searching from the right finds the mark added last: "a.tmp.tmp.12" belongs to process 12 and
    // stands for "a.tmp". A name that starts with its only mark has no file name before it and is
    // refused.
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0)
        return -1;
    std::string_view rest = std::string_view(name).substr(mark + kTempMark.size());
    if (rest.empty())
        return 0;
    if (rest[0] != '.')
        return -1;
    rest.remove_prefix(1);
    if (const std::size_t dot = rest.find('.'); dot != std::string_view::npos) {
        const std::string_view random = rest.substr(dot + 1);
        if (random.size() != kRandomDigits || !AllOf(random, "0123456789abcdef"))
            return -1;
        rest = rest.substr(0, dot);
    }
    // Only digits may reach stol, which would otherwise accept a sign or leading blanks.
    if (rest.empty() || rest.size() > 10 || !AllOf(rest, "0123456789"))
        return -1;
    const long pid = std::stol(std::string(rest));
    // Process id 0 is refused because 0 already means a name without an owner.
    return pid > 0 ? pid : -1;
}

bool ProcessIsGone(long pid) {
    // Signal 0 delivers nothing and only tests for the process. EPERM means it exists under
    // another user, so ESRCH alone counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Random bits from the kernel, for names nobody can guess; the clock and a counter where the
// kernel will not give them (they still differ between calls, which O_EXCL needs).
std::uint64_t Unpredictable() {
    std::uint64_t bits = 0;
    if (::getentropy(&bits, sizeof bits) == 0)
        return bits;
    static std::uint64_t counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^
           static_cast<std::uint64_t>(now.tv_sec) ^ (++counter * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    char random[kRandomDigits + 1];
    // Zero padding keeps the length at exactly kRandomDigits, which TemporaryOwner insists on; a
    // value of 255 gives fourteen zeros and "ff".
    std::snprintf(random, sizeof random, "%016llx",
                  static_cast<unsigned long long>(Unpredictable()));
    std::filesystem::path temp = path;
    // Appending with += extends the file name instead of adding a folder level, so the temporary
    // shares the target's folder and the rename stays within it.
    temp +=
        std::string(kTempMark) + "." + std::to_string(static_cast<long>(::getpid())) + "." + random;
    return temp;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes,
                       std::string& error) {
    FileError failure;
    if (Write(path, bytes, failure))
        return true;
    error = failure.message;
    return false;
}

std::optional<std::filesystem::path> AtomicFile::WriteTemporary(const std::filesystem::path& path,
                                                                std::string_view bytes,
                                                                FileError& error) {
    std::filesystem::path temp = TemporaryPath(path);
    int fault = Injected(FileStep::Create, temp);
    int fd = -1;
    if (fault == 0) {
        // A fresh file of our own or nothing: never one that is there already, never through
        // a link. A name taken (by chance, or by someone who guessed) gets a new one.
        constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
        // Only a taken name earns another try; other errors end the loop at once.
        for (int attempt = 0; attempt < 8; ++attempt) {
            fd = ::open(temp.c_str(), kFlags, 0644);
            if (fd >= 0 || errno != EEXIST)
                break;
            temp = TemporaryPath(path);
        }
    }
    if (fd < 0) {
        Fail(error, fault != 0 ? fault : errno, "cannot create", temp);
        return std::nullopt;
    }
    // Callers pass errno as an argument, so it is copied before close and unlink can overwrite it.
    const auto giveUp = [&](int code, const char* what) -> std::optional<std::filesystem::path> {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(error, code, what, temp);
        return std::nullopt;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        if ((fault = Injected(FileStep::Write, temp)) != 0)
            return giveUp(fault, "cannot write");
        // A write may take fewer bytes than offered: if 4096 of 10000 go out, the next round
        // offers the remaining 5904 from offset 4096.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return giveUp(errno, "cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if ((fault = Injected(FileStep::Flush, temp)) != 0)
        return giveUp(fault, "cannot flush");
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    if (::fsync(fd) != 0)
        return giveUp(errno, "cannot flush");
    fault = Injected(FileStep::Close, temp);
    // The descriptor is closed even when a fault was injected, and giveUp is avoided from here on
    // because it would close it a second time.
    if (::close(fd) != 0 && fault == 0)
        fault = errno;
    if (fault != 0) {
        ::unlink(temp.c_str());
        Fail(error, fault, "cannot close", temp);
        return std::nullopt;
    }
    return temp;
}

bool AtomicFile::Rename(const std::filesystem::path& temp, const std::filesystem::path& path,
                        FileError& error) {
    const int fault = Injected(FileStep::Rename, path);
    // On failure the temporary stays where it is, and removing it is up to the caller.
    if (fault != 0 || std::rename(temp.c_str(), path.c_str()) != 0)
        return Fail(error, fault != 0 ? fault : errno, "cannot replace", path);
    return true;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, FileError& error,
                       bool flushFolder) {
    const std::optional<std::filesystem::path> temp = WriteTemporary(path, bytes, error);
    if (!temp)
        return false;
    if (!Rename(*temp, path, error)) {
        ::unlink(temp->c_str());
        return false;
    }
    // The new file is already in place here, so a folder flush that fails does not turn the result
    // into false.
    if (flushFolder)
        FlushFolder(path.parent_path());
    return true;
}

void AtomicFile::FlushFolder(const std::filesystem::path& folder) {
    // A bare name such as "save.dat" has an empty parent path, which open would reject.
    const std::filesystem::path dirPath = folder.empty() ? std::filesystem::path(".") : folder;
    const int dir = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder,
                                       const std::set<std::string>& keep) {
    int removed = 0;
    std::error_code ec;
    // An error while opening or advancing ends the loop quietly, so a folder that does not exist
    // gives 0.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long owner = TemporaryOwner(name);
        if (owner < 0 || keep.contains(name))
            continue;
        std::error_code kind;
        // The entry itself is examined, not what a link points at, so a link to a folder is not
        // skipped as a directory; remove then deletes the link and leaves its target.
        const std::filesystem::file_status status = it->symlink_status(kind);
        if (kind || std::filesystem::is_directory(status))
            continue;
        // Ours are regular files; anything else at such a name (a link) was planted.
        if (std::filesystem::is_regular_file(status) && owner > 0 && !ProcessIsGone(owner))
            continue;
        std::error_code gone;
        // False without an error means the entry had already vanished, so only files removed here
        // are counted.
        if (std::filesystem::remove(it->path(), gone))
            ++removed;
    }
    return removed;
}

}  // namespace cauldron
