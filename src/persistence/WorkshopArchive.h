#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cauldron {

// One file that carries a whole workshop from one copy of the game to another (a desktop to a
// phone's browser and back): the data folder's files, byte for byte, in a small binary
// container that says what it is, which layout it has, and whether it arrived whole.
//
// Layout, little-endian: "CAULDRON-WORKSHOP\n", u32 layout version (1), u32 count, then per
// file u32 name length, the name, u32 length, the contents; last the CRC-32 of everything
// before it, the end of the file. The files are carried as the folder holds them rather than
// re-encoded (a text form would have to spell the binary save out a third larger), so an
// import puts back exactly what the export read; the checksum catches a download cut short or
// a file damaged on the way, the version a layout this game does not know.
class WorkshopArchive {
  public:
    struct Entry {
        std::string name;  // a file of the data folder: one of kNames
        std::string bytes;
    };

    static constexpr std::uint32_t kVersion = 1;
    // The suffix the game gives the files it writes (the page's download, the desktop's export).
    static constexpr const char* kExtension = ".cauldron";
    // Beside the save's limit, the settings' and the cauldron's: a larger file is not ours.
    static constexpr std::uint64_t kLargestFile = std::uint64_t{66} * 1024 * 1024;

    // The files an archive may carry, each at most once. The save and the settings must be
    // there; "cauldron.json" is absent when nothing lay on the plates.
    static const std::vector<std::string>& Names();

    static std::string Encode(const std::vector<Entry>& entries);
    // The entries in file order, or nothing with the reason in `error` (for a line shown to the
    // player after "The file ..."): not a workshop file, a layout of a newer game, cut short or
    // damaged, a file it may not carry or one carried twice.
    static std::optional<std::vector<Entry>> Decode(std::string_view bytes, std::string& error);
};

}  // namespace cauldron
