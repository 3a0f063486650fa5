#pragma once

#include <filesystem>
#include <string>

namespace cauldron {

// Where saves and settings live: $XDG_DATA_HOME/cauldron, or ~/.local/share/cauldron when that
// is unset, unless the command line names another folder.
class DataFolder {
  public:
    static std::filesystem::path Default();
    // Makes the folder when it is missing; false (with the reason) when it cannot be made.
    static bool Ensure(const std::filesystem::path& folder, std::string& error);
};

}  // namespace cauldron
