#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cauldron {

// The intent record of one commit: the whole new contents of every file the commit replaces,
// closed by a checksum. It is on disk, flushed, before any of those files is touched, so a
// commit cut off at any instant is rolled forward whole at the next start; a record that was
// itself cut off fails its checksum and is ignored, and then no file had been touched yet.
//
// Layout, little-endian: "CAULDRON-COMMIT\n", u32 version (1), u32 count, then per file u32
// name length, the name, u64 length, the contents; last the CRC-32 of everything before it.
class CommitJournal {
  public:
    struct Entry {
        std::string name;  // a plain file name in the journal's own folder
        std::string bytes;
    };

    static constexpr const char* kFileName = "commit.journal";

    static std::string Encode(const std::vector<Entry>& entries);
    // The entries, or nothing with the reason in `error`: cut short, checksum wrong, not a
    // journal of ours, or a name that is not a plain file name (a journal never reaches outside
    // its folder, whoever wrote it).
    static std::optional<std::vector<Entry>> Decode(std::string_view bytes, std::string& error);

    // CRC-32 (the polynomial of zip and PNG).
    static std::uint32_t Checksum(std::string_view bytes);
    // A name that stays inside the folder: not empty, no separator, not "." or "..", no NUL.
    static bool IsPlainName(std::string_view name);
};

}  // namespace cauldron
