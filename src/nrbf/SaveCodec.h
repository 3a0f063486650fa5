#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "nrbf/DecodeError.h"
#include "nrbf/EncodeError.h"
#include "nrbf/SaveData.h"

namespace cauldron::nrbf {

// The save file's bytes to and from a Save: the records .NET's BinaryFormatter writes for the
// game's graph on the way out; on the way in, any stream of another writer for the same graph,
// checked strictly and bounded by the size of the file.
class SaveCodec {
  public:
    // The largest save file the game reads (10,000 potions take well under a megabyte); the
    // save tool writes none larger.
    static constexpr std::size_t kLargestFile = std::size_t{64} * 1024 * 1024;

    static std::variant<std::vector<std::uint8_t>, EncodeError> Encode(const Save& save);
    static std::variant<Save, DecodeError> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace cauldron::nrbf
