#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cauldron::tools {

// Replaces a file so that a crash or a full disk never leaves half of it: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and only then take the file's
// name by rename, which the file system does in one step.
class AtomicFile {
  public:
    // Returns an empty text on success, otherwise what failed; the old file is then untouched.
    static std::string Replace(const std::string& path, std::span<const std::uint8_t> bytes);
};

}  // namespace cauldron::tools
