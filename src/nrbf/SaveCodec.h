#pragma once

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
    static std::variant<std::vector<std::uint8_t>, EncodeError> Encode(const Save& save);
    static std::variant<Save, DecodeError> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace cauldron::nrbf
