/*
 * Gives an unusable file a new, unused name in its own folder, trying numbered names until one is
 * free. A hard link followed by an unlink is preferred, because the contents have a name at every
 * moment; a rename is used when linking fails for reasons other than a taken name or a missing
 * file.
 */
#include "platform/KeepAside.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace cauldron {

std::optional<std::filesystem::path> KeepAside::Move(const std::filesystem::path& path,
                                                     std::string_view stamp, std::string& error) {
    const std::string base = path.filename().string() + ".unreadable-" + std::string(stamp);
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside =
            path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                // The message is built before the new link is undone, as that second unlink may
                // change errno.
                error = "cannot remove " + path.string() + " after keeping it as " +
                        aside.string() + ": " + std::strerror(errno);
                ::unlink(aside.c_str());
                return std::nullopt;
            }
            return aside;
        }
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT) {
            error = path.string() + " is no longer there";
            return std::nullopt;
        }
        // No hard links here (or not for this kind of file): a rename to a name free just now.
        std::error_code ec;
        // A rename would replace an existing file, so taken names are skipped; symlink_status
        // makes even a dangling link count as taken.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
            continue;
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            error = "cannot rename " + path.string() + " to " + aside.string() + ": " +
                    std::strerror(errno);
            return std::nullopt;
        }
        return aside;
    }
    error = "too many kept files named " + base + " in " + path.parent_path().string();
    return std::nullopt;
}

std::string KeepAside::StampNow() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

}  // namespace cauldron
