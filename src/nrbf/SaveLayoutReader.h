#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "nrbf/SaveData.h"

namespace cauldron::nrbf {

// Reads, in one walk over the bytes, a save laid out record for record as the game writes it
// and as .NET's BinaryFormatter writes the same types: header, one library, the root class,
// one list record per list that is there, one single-dimension array per list whose first slot
// is a full class record and whose other slots borrow its metadata, texts written once and
// referenced after, MessageEnd. Ids, names of classes and the library, capacities and values may
// be anything the general reader accepts.
//
// It checks on the way every rule by which the general reader (SaveReader) could refuse such a
// file: lengths against the bytes left, valid UTF-8, ids defined once and references that land,
// and the memory bound, charged as the general reader charges it. It gives up, keeping nothing,
// at the first byte that departs from that layout or breaks a rule; the general reader then
// judges the file from its start, so every result and every refusal stays the general reader's.
class SaveLayoutReader {
  public:
    // The Save the general reader would return, or nothing when this file is its to judge.
    static std::optional<Save> Read(std::span<const std::uint8_t> bytes);
};

}  // namespace cauldron::nrbf
