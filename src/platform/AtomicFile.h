#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cauldron {

// Replaces a file's contents so that a crash or a full disk at any moment leaves either the old
// file or the new one, never half of one: write a temporary file beside it, flush it to disk,
// rename it over the old name, then flush the folder.
class AtomicFile {
  public:
    // False, with the reason in `error`, when anything failed; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view bytes,
                      std::string& error);
    // The temporary name used while writing `path`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace cauldron
