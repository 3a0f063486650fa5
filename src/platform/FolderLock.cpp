#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cauldron {

namespace {

// The lock file, opened as the folder's own file: never through a link, never blocking on a
// FIFO planted at its name, and only when it is a regular file.
int OpenLockFile(const std::filesystem::path& path, std::string& problem) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && errno == ELOOP) {
        // A link at the lock's name: the link itself goes (never what it points at).
        ::unlink(path.c_str());
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    }
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // A folder the game cannot write to: a lock file already there still locks.
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
        problem = "cannot open " + path.string() + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = path.string() + " is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    // A page has no other process on its storage to lock out; the page itself keeps a second
    // tab of the same store away.
    (void)folder;
    state_ = State::Held;
#else
    fd_ = OpenLockFile(folder / kFileName, problem_);
    if (fd_ < 0) {
        state_ = State::Unlocked;
        return;
    }
    int result;
    while ((result = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    const int code = errno;
    ::close(fd_);
    fd_ = -1;
    if (code == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
        problem_ = "another program holds " + (folder / kFileName).string();
    } else {
        state_ = State::Unlocked;
        problem_ = "cannot lock " + (folder / kFileName).string() + ": " + std::strerror(code);
    }
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace cauldron
