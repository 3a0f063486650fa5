/*
 * Checks a name by its text alone, without touching the disk, before joining it to the folder.
 */
#include "platform/sdl/AssetPath.h"

namespace cauldron::sdl {

std::optional<std::filesystem::path> AssetPath::Resolve(const std::filesystem::path& folder,
                                                        std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::filesystem::path relative(name);
    // Joining with a rooted path would discard the folder.
    if (relative.is_absolute() || relative.has_root_name())
        return std::nullopt;
    for (const auto& part : relative) {
        // Compares whole components, so "a..b" passes.
        if (part == "..")
            return std::nullopt;
    }
    return folder / relative;
}

}  // namespace cauldron::sdl
