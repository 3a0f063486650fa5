/*
 * Reads a whole file into a string under a byte limit, telling a missing file apart from one that
 * could not be read. The path is opened once, and the checks of kind and size and the reading
 * itself all go through that one descriptor, so they concern the same file even if the path is
 * replaced meanwhile. Failures found once reading has begun empty the bytes first, so a partial
 * file is not handed out.
 */
#include "platform/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cauldron {

namespace {

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same number twice, and by then it could belong to another open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

OutsideFile::Contents OutsideFile::Read(const std::filesystem::path& path, std::uintmax_t limit,
                                        Links links) {
    Contents out;
    // O_NONBLOCK: opening a FIFO with no writer, or a terminal, returns at once.
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const Descriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
    if (fd.Get() < 0) {
        // ENOTDIR means a parent in the path is not a folder, so nothing can be there either; the
        // status keeps its default, Missing.
        if (errno == ENOENT || errno == ENOTDIR)
            return out;
        if (errno == ELOOP && links == Links::Refuse) {
            out.status = Status::Failed;
            out.error = "it is a link, and the game never reads its own files through one";
            return out;
        }
        out.status = Status::Failed;
        out.error = std::string("cannot open it: ") + std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        out.status = Status::Failed;
        out.error = std::string("cannot look at it: ") + std::strerror(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = Status::Failed;
        out.error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return out;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > limit) {
        out.status = Status::Failed;
        out.error = "it is " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(limit) + " it can be";
        return out;
    }
    // Room for what fstat said and one byte more, to see a file that grew past the limit.
    out.bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == out.bytes.size()) {
            if (done > limit) {
                out.status = Status::Failed;
                out.bytes.clear();
                out.error = "it grew past the " + std::to_string(limit) +
                            " bytes it can be while it was read";
                return out;
            }
            // Doubles the room, but to no more than one byte past the limit. With a limit of 10
            // and a file first seen at 4 bytes, the room goes 5, 10, 11, and filling the 11th byte
            // fails the read.
            out.bytes.resize(static_cast<std::size_t>(
                std::min<std::uintmax_t>(limit + 1, 2 * static_cast<std::uintmax_t>(done))));
        }
        const ssize_t n = ::read(fd.Get(), out.bytes.data() + done, out.bytes.size() - done);
        // A signal came before any byte was read; `done` is unchanged, so the same read is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.status = Status::Failed;
            out.bytes.clear();
            out.error = std::string("cannot read it: ") + std::strerror(errno);
            return out;
        }
        // The room left is never zero here, so 0 can only mean the end of the file.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // One byte more than the file stays reserved: cheaper than a copy of the whole file.
    out.bytes.resize(done);
    out.status = Status::Read;
    return out;
}

}  // namespace cauldron
