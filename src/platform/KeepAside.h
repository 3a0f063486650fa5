#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cauldron {

// Moves a file that cannot be used out of the way, under a name that no earlier kept file has:
// "<name>.unreadable-<stamp>", then "-2", "-3" ... The name is taken by a hard link that fails
// rather than replace a file, so two files kept in the same second (or by two programs at once)
// never overwrite each other; where the file system has no hard links, a name checked free
// just before the rename is the best there is.
class KeepAside {
  public:
    // The kept file's path, or nothing with the reason in `error` (the file is then as it was).
    static std::optional<std::filesystem::path> Move(const std::filesystem::path& path,
                                                     std::string_view stamp, std::string& error);
    // "20261223T120000Z": the time now in UTC, in a form that sorts and every file system takes.
    static std::string StampNow();
};

}  // namespace cauldron
