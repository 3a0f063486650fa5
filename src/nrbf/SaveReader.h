#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "nrbf/DecodeError.h"
#include "nrbf/SaveData.h"

namespace cauldron::nrbf {

// Reads a save file's bytes into a Save without building the records in memory. A first pass
// checks every record as the format fixes it (kinds allowed in each place, lengths and counts
// against the bytes left, ids defined once, references that land, libraries declared before
// use, nesting) and notes only where each object starts; a second follows the graph from the
// root straight into the Save, by member names, as a .NET reader of the save's types would:
// members it does not know are skipped and named in the Save's unknownMembers, and a member
// that is not there takes its default (a list null, a field false, 0 or null), so that a file
// from before a field was added still reads. A root record with none of the lists is refused.
//
// Everything it holds is charged against MemoryBound(size) before it is taken, the Save it
// returns included; a file that would need more is refused at the byte where the bound was
// reached, whatever it holds.
class SaveReader {
  public:
    // The constant part of the bound: what any file may use whatever its size. Far more than
    // the largest save the game writes needs (10,000 potions decode in about 1.5 MB).
    static constexpr std::size_t kMemorySlack = std::size_t{8} << 20;

    static constexpr std::size_t MemoryBound(std::size_t fileSize) {
        return 2 * fileSize + kMemorySlack;
    }

    // Files laid out as the game writes them go through SaveLayoutReader in one walk; any other
    // file, and any file it gives up on, through the general reader below. The result is the
    // general reader's for every input.
    static std::variant<Save, DecodeError> Read(std::span<const std::uint8_t> bytes);

    // The general reader alone, for any layout: what Read must always agree with.
    static std::variant<Save, DecodeError> ReadGeneral(std::span<const std::uint8_t> bytes);
};

}  // namespace cauldron::nrbf
