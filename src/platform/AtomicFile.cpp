/*
 * Writes bytes to a temporary file beside the target and renames it into place once its contents
 * are flushed. Each step up to the rename first asks for an injected fault, and a failure after
 * creation removes the temporary file and reports the error code through Fail. The process id in
 * the temporary name ties writing to cleaning up: Write puts it there, and RemoveStaleTemporaries
 * reads it back to decide whether the owner still runs.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/FileFaults.h"

namespace cauldron {

namespace {

// The result is false in every case, so a failing step can record its reason and return in one
// statement.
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

// The process id in "<name>.tmp.<digits>"; 0 for "<name>.tmp"; -1 when the name is not a
// temporary file's.
long TemporaryOwner(const std::string& name) {
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0)
        return -1;
    const std::string rest = name.substr(mark + kTempMark.size());
    if (rest.empty())
        return 0;
    // Accepts a dot and one to ten digits: "save.tmp.123" gives 123 and "save.tmp.12x" gives -1.
    // "save.tmp.0" gives -1 as well, since 0 is kept for the form without an id.
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 11)
        return -1;
    long pid = 0;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 ? pid : -1;
}

// Signal 0 delivers nothing and only tests for the process. Failing with EPERM means that it
// exists but belongs to another user, so only ESRCH counts as gone.
bool ProcessIsGone(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += std::string(kTempMark) + "." + std::to_string(static_cast<long>(::getpid()));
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

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, FileError& error,
                       bool flushFolder) {
    const std::filesystem::path temp = TemporaryPath(path);
    int fault = Injected(FileStep::Create, temp);
    const int fd =
        fault != 0 ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, fault != 0 ? fault : errno, "cannot create", temp);
    // For failures while fd is still open. errno is passed by value, so the code is kept before
    // close and unlink can change it.
    const auto giveUp = [&](int code, const char* what) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, code, what, temp);
    };
    std::size_t done = 0;
    // A write may take fewer bytes than offered: if 4 of 10 go out, the next call starts at byte 4
    // with 6 left. Empty contents skip the loop and give an empty file.
    while (done < bytes.size()) {
        if ((fault = Injected(FileStep::Write, temp)) != 0)
            return giveUp(fault, "cannot write");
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
    // The data must be on disk before the rename, or a crash could leave the real name on
    // incomplete contents.
    if (::fsync(fd) != 0)
        return giveUp(errno, "cannot flush");
    fault = Injected(FileStep::Close, temp);
    // close runs even when a fault is injected, so the descriptor is released. After this giveUp
    // must not be used, as it would close fd a second time.
    if (::close(fd) != 0 && fault == 0)
        fault = errno;
    if (fault != 0) {
        ::unlink(temp.c_str());
        return Fail(error, fault, "cannot close", temp);
    }
    fault = Injected(FileStep::Rename, path);
    if (fault != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        // Read before unlink, which may overwrite errno.
        const int code = fault != 0 ? fault : errno;
        ::unlink(temp.c_str());
        return Fail(error, code, "cannot replace", path);
    }
    // The new contents are already in place, so a folder that cannot be flushed does not turn the
    // result into a failure.
    if (flushFolder)
        FlushFolder(path.parent_path());
    return true;
}

void AtomicFile::FlushFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    const std::filesystem::path dirPath = folder.empty() ? std::filesystem::path(".") : folder;
    const int dir = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    // The error_code forms end the loop where the others would throw, so a folder that cannot be
    // opened gives 0.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const long owner = TemporaryOwner(it->path().filename().string());
        // Owner 0 names no process to ask about, so such a file goes on to removal. This process's
        // own files stay, because it is running.
        if (owner < 0 || (owner > 0 && !ProcessIsGone(owner)))
            continue;
        std::error_code kind;
        // Folders with a matching name are kept. For a symbolic link, the link itself is removed
        // and not what it points at.
        if (!it->is_regular_file(kind) && !it->is_symlink(kind))
            continue;
        std::error_code gone;
        if (std::filesystem::remove(it->path(), gone))
            ++removed;
    }
    return removed;
}

}  // namespace cauldron
