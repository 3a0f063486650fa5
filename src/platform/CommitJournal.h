#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cauldron {

// The intent record of one commit. The commit first writes every file's new contents to a
// temporary file beside it and flushes them; then this record, which names each file, the
// temporary that holds its new contents, their length and their CRC-32C, closed by a checksum
// of its own; then renames the temporaries over the files. A commit cut off after the record
// is on disk is finished at the next start by renaming whichever temporaries are still there;
// a record that was itself cut off fails its checksum and is ignored, and then no file had
// been touched yet.
//
// Layout, little-endian: "CAULDRON-COMMIT\n", u32 version, then
// - version 2 (written now): u32 length of the record, u32 count, per file u32 name length,
//   the name, u32 temporary's name length, that name, u64 length, u32 CRC-32C of the contents;
//   the CRC-32 of everything before it. The file may go on past the record: it is written in
//   place over the last one, never shortened, so that flushing it is a flush of its data alone.
//   A journal whose first 16 bytes are zero (or an empty one) holds no commit: that is how a
//   commit that went through leaves it.
// - version 1 (written by earlier versions of the game, still read): u32 count, per file u32
//   name length, the name, u64 length, the whole contents; the CRC-32 of everything before it,
//   the end of the file.
class CommitJournal {
  public:
    // A file and its whole new contents (a journal of version 1).
    struct Entry {
        std::string name;  // a plain file name in the journal's own folder
        std::string bytes;
    };
    // A file and the temporary that holds its new contents (version 2).
    struct Intent {
        std::string name;
        std::string temporary;  // "<name>.tmp...." in the same folder
        std::uint64_t size = 0;
        std::uint32_t checksum = 0;  // CRC-32C of the contents
    };
    struct Contents {
        std::uint32_t version = 0;
        std::vector<Entry> entries;   // version 1
        std::vector<Intent> intents;  // version 2
    };

    static constexpr const char* kFileName = "commit.journal";
    static constexpr std::uint32_t kVersion = 2;

    static std::string Encode(const std::vector<Intent>& intents);
    // A journal as versions of the game before this one wrote it, contents and all.
    static std::string EncodeWithContents(const std::vector<Entry>& entries);

    enum class Refusal {
        Torn,            // cut short or damaged: nothing was applied from it
        UnknownVersion,  // whole, but of a version this game does not know (a newer game's)
        NotOurs,         // not a journal at all, or one naming files outside its folder
    };
    // The record, or nothing with the reason in `error` and its kind in `refusal`: cut short,
    // checksum wrong, not a journal of ours, a version not known, or a name that is not a
    // plain file name (a journal never reaches outside its folder, whoever wrote it).
    static std::optional<Contents> Decode(std::string_view bytes, std::string& error,
                                          Refusal* refusal = nullptr);

    // Whether a journal starting with these bytes (its first 16 are enough) holds a commit that
    // a start may have to finish, rather than nothing (empty, or emptied by a finished commit).
    static bool HoldsACommit(std::string_view head);
    // What a finished commit writes over the start of the journal.
    static constexpr std::size_t kFinishedMarkLength = 16;

    // CRC-32 (the polynomial of zip and PNG), which closes the record.
    static std::uint32_t Checksum(std::string_view bytes);
    // A name that stays inside the folder: not empty, no separator, not "." or "..", no NUL.
    static bool IsPlainName(std::string_view name);
};

}  // namespace cauldron
