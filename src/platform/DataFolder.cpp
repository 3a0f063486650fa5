/*
 * Chooses the default data folder from the environment and creates a folder on request.
 */
#include "platform/DataFolder.h"

#include <cstdlib>
#include <string>

namespace cauldron {

std::filesystem::path DataFolder::Default() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over in favour of HOME, and without HOME the path starts
    // at the working directory.
    if (xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "cauldron";
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home != nullptr && *home != '\0' ? home : ".";
    return base / ".local" / "share" / "cauldron";
}

bool DataFolder::Ensure(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The test is whether the folder exists now, because create_directories also returns false
    // when it was there already.
    if (std::filesystem::is_directory(folder, ec))
        return true;
    error = "cannot use data folder " + folder.string() + (ec ? ": " + ec.message() : "");
    return false;
}

}  // namespace cauldron
