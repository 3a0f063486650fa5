#include "persistence/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/AtomicFile.h"

namespace cauldron {

namespace {

std::string Pad(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

SaveFile::Contents SaveFile::Read(const std::filesystem::path& path) {
    Contents out;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        out.status = Status::Failed;
        out.error = "cannot look at " + path.string() + ": " + ec.message();
        return out;
    }
    if (!std::filesystem::exists(status))
        return out;
    if (!std::filesystem::is_regular_file(status)) {
        out.status = Status::Failed;
        out.error = path.string() + " is not a file";
        return out;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        out.status = Status::Failed;
        out.error = "cannot size " + path.string() + ": " + ec.message();
        return out;
    }
    if (size == 0) {
        out.status = Status::Empty;
        return out;
    }
    if (size > kLargestFile) {
        out.status = Status::Failed;
        out.error =
            path.string() + " is " + std::to_string(size) + " bytes, more than a save can be";
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.status = Status::Failed;
        out.error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return out;
    }
    out.bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.bytes.data()), static_cast<std::streamsize>(size));
    // The file may have changed length since it was sized; read what is there, no more.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
        out.status = Status::Failed;
        out.bytes.clear();
        out.error = "cannot read " + path.string();
        return out;
    }
    out.bytes.resize(got);
    if (got == 0) {
        out.status = Status::Empty;
        return out;
    }
    out.status = Status::Read;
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
    const std::string base = path.filename().string() + ".unreadable-" + Stamp(utc);
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside =
            path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
            continue;
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            error = "cannot rename " + path.string() + " to " + aside.string() + ": " +
                    std::strerror(errno);
            return std::nullopt;
        }
        return aside;
    }
    error = "too many kept files named " + base + " in " + path.parent_path().string();
    return std::nullopt;
}

}  // namespace cauldron
