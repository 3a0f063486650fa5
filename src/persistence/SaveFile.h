#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nrbf/SaveCodec.h"
#include "platform/DateTime.h"

namespace cauldron {

// The save file on disk: read whole, replaced whole and atomically, and set aside under a name
// of its own when it cannot be used, so that no later save overwrites it.
class SaveFile {
  public:
    // Larger than any save this game writes by far (10,000 potions take well under a
    // megabyte); a bigger file is not ours and is not read into memory.
    static constexpr std::uintmax_t kLargestFile = nrbf::SaveCodec::kLargestFile;

    enum class Status {
        Missing,  // no file at the path
        Empty,    // a file of length zero
        Read,     // `bytes` holds the whole file
        Failed,   // there is something at the path that could not be read; `error` says why
    };
    struct Contents {
        Status status = Status::Missing;
        std::string bytes;

        std::span<const std::uint8_t> Bytes() const {
            return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
        }
        std::string error;
    };

    static Contents Read(const std::filesystem::path& path);

    // Writes a temporary file beside `path`, flushes it and renames it over `path`. False, with
    // the reason in `error`, when anything failed; the old file is then as it was.
    static bool Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::string& error);

    // Renames the file to "<name>.unreadable-<UTC time>" in the same folder, adding "-2", "-3"
    // ... when a file of that name is already there, so an earlier kept file is never replaced.
    // The new path, or nothing with the reason in `error`.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                          const DateTime& utc, std::string& error);

    // "20261223T120000Z": the UTC time in a form that sorts and that every file system accepts.
    static std::string Stamp(const DateTime& utc);
};

}  // namespace cauldron
