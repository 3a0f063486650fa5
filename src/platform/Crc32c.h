#pragma once

#include <cstdint>
#include <string_view>

namespace cauldron {

// CRC-32C (Castagnoli) of a run of bytes: by the processor's own instruction where it has one
// (SSE 4.2, some 20 bytes a cycle, so that checking a large save costs little beside writing
// it), by a table eight bytes at a time elsewhere; both give the same value.
class Crc32c {
  public:
    static std::uint32_t Of(std::string_view bytes);
    // The table's answer alone, for tests that hold the two ways to one another.
    static std::uint32_t OfPortable(std::string_view bytes);
};

}  // namespace cauldron
