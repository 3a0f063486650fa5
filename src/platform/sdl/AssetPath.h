#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace cauldron::sdl {

// Turns a name the game hands over ("potions/flask_round.svg", "ButtonClick.wav") into a file
// under an assets folder, refusing names that would reach outside it.
class AssetPath {
  public:
    // `folder` joined with `name`, or nothing when the name is empty, absolute or climbs out
    // with "..".
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder,
                                                        std::string_view name);
};

}  // namespace cauldron::sdl
