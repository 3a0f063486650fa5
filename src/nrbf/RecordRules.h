#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "nrbf/Record.h"

namespace cauldron::nrbf {

class ByteReader;

// A binary array's shape, read the same strict way by the record reader and the save reader:
// its rank (1 to 32), each length (not negative, fewer than 2^31 slots in all), and whether
// lower bounds follow the lengths.
std::int32_t ReadArrayRank(ByteReader& in);
std::int32_t ReadArrayLength(ByteReader& in, std::int64_t& slots);
bool HasLowerBounds(BinaryArrayType type);

// Which records may stand in a place: the top level of the stream, or a member or an array
// element of a declared type. One small number, as every record passes one down.
struct Place {
    std::uint8_t index = 0;

    static constexpr Place TopLevel() { return {0}; }
    static constexpr Place Member(BinaryType type) {
        return {static_cast<std::uint8_t>(1 + 2 * static_cast<int>(type))};
    }
    static constexpr Place Element(BinaryType type) {
        return {static_cast<std::uint8_t>(2 + 2 * static_cast<int>(type))};
    }
    bool IsTopLevel() const { return index == 0; }
    bool IsElement() const { return index != 0 && index % 2 == 0; }
    BinaryType Type() const {
        return index == 0 ? BinaryType::Object : static_cast<BinaryType>((index - 1) / 2);
    }
};

constexpr bool IsClassRecord(RecordType type) {
    return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
           type == RecordType::ClassWithMembers ||
           type == RecordType::SystemClassWithMembersAndTypes ||
           type == RecordType::ClassWithMembersAndTypes;
}

constexpr bool IsArrayRecord(RecordType type) {
    return type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
           type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString;
}

// For each place, one bit per record type that may stand there (see RecordRules.cpp).
extern const std::array<std::uint32_t, 17> kAllowedRecordTypes;

// Whether a record of a type may stand in a place; every record of a stream asks, so it is a
// table look-up the compiler can inline.
inline bool Allows(Place place, RecordType type) {
    const auto bit = static_cast<std::uint8_t>(type);
    return bit < 32 && (kAllowedRecordTypes[place.index] >> bit & 1u) != 0;
}
// Stops reading at a record that may not stand in its place, saying what belongs there.
[[noreturn]] void RejectPlace(RecordType type, std::size_t offset, Place place);
// The name of a BinaryTypeEnum, for messages.
const char* TypeName(BinaryType type);

}  // namespace cauldron::nrbf
