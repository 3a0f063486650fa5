/*
 * Turns the answers of the platform's file helpers into the statuses and error texts that users of
 * the save file see. Reading sets a size limit and refuses links, while replacing and setting
 * aside return the helper's result unchanged.
 */
#include "persistence/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/KeepAside.h"
#include "platform/OutsideFile.h"

namespace cauldron {

namespace {

// Zero-fills on the left, so 7 at width 2 gives "07", which keeps stamps in time order as text; a
// longer number is kept whole.
std::string Pad(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

SaveFile::Contents SaveFile::Read(const std::filesystem::path& path) {
    OutsideFile::Contents file = OutsideFile::Read(path, kLargestFile, OutsideFile::Links::Refuse);
    Contents out;
    switch (file.status) {
        case OutsideFile::Status::Missing:
            // The defaults of Contents already say Missing, with no bytes and no error.
            return out;
        case OutsideFile::Status::Failed:
            out.status = Status::Failed;
            out.error = path.string() + ": " + file.error;
            return out;
        case OutsideFile::Status::Read:
            break;
    }
    // A zero-length file gets its own status, which must be decided before the bytes are moved out
    // of `file`.
    out.status = file.bytes.empty() ? Status::Empty : Status::Read;
    out.bytes = std::move(file.bytes);
    return out;
}

bool SaveFile::Replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::string& error) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return AtomicFile::Write(path, view, error);
}

std::string SaveFile::Stamp(const DateTime& utc) {
    return Pad(utc.Year(), 4) + Pad(utc.Month(), 2) + Pad(utc.Day(), 2) + "T" + Pad(utc.Hour(), 2) +
           Pad(utc.Minute(), 2) + Pad(utc.Second(), 2) + "Z";
}

std::optional<std::filesystem::path> SaveFile::KeepAside(const std::filesystem::path& path,
                                                         const DateTime& utc, std::string& error) {
    return cauldron::KeepAside::Move(path, Stamp(utc), error);
}

}  // namespace cauldron
