#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cauldron::crash {

// What a player's progress is on disk, as one comparable line: the wallet and the cauldron
// level from the settings file, and from the save file the owned ingredients, the owned
// potions, the purchase counts and what is known of each recipe. The counters that every start
// moves on (starts, the price timer) are left out, so the same progress reads the same after a
// restart.
class StateOnDisk {
  public:
    // The line, or nothing with the reason in `problem` when a file is missing or does not
    // decode.
    static std::optional<std::string> Read(const std::filesystem::path& folder,
                                           std::string& problem);
};

}  // namespace cauldron::crash
