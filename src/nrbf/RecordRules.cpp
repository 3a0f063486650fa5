/*
 * Decides which record types may stand where in a stream, and reads the rank and lengths of a
 * binary array. Judge holds the placement rules; AllowedTypes folds its answers into the table
 * behind Allows, and RejectPlace asks Judge again for the wording of a refusal, so verdict and
 * message come from one source. The array helpers note the offset before they read, so that a
 * failure points at the number itself and not past it.
 */
#include "nrbf/RecordRules.h"

#include <string>

#include "nrbf/ByteReader.h"

namespace cauldron::nrbf {

namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Whether a record of a type may stand in a place, and what belongs there if not. The place is
// the top level of the stream or a member or element of a declared type.
struct Rule {
    bool allowed = false;
    const char* wanted = "a value record";
};

// At the top level the place type and the element flag are ignored. Elsewhere the flag matters
// just for null runs: a run can fill several slots, which an array has and a single member does
// not.
constexpr Rule Judge(RecordType type, bool topLevel, BinaryType placeType, bool arrayElement) {
    const bool nullOrReference =
        type == RecordType::ObjectNull || type == RecordType::MemberReference ||
        (arrayElement &&
         (type == RecordType::ObjectNullMultiple || type == RecordType::ObjectNullMultiple256));
    if (topLevel) {
        return {IsClassRecord(type) || IsArrayRecord(type) ||
                    type == RecordType::BinaryObjectString || type == RecordType::MessageEnd,
                "an object record or MessageEnd at the top level"};
    }
    switch (placeType) {
        case BinaryType::String:
            return {nullOrReference || type == RecordType::BinaryObjectString,
                    "a string, a reference or null"};
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return {nullOrReference || IsClassRecord(type), "a class record, a reference or null"};
        // The three array types share one rule: the kind of array record is not compared with the
        // declared kind here.
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray:
            return {nullOrReference || IsArrayRecord(type), "an array record, a reference or null"};
        // Object and Primitive places end up here, the one rule that admits MemberPrimitiveTyped.
        default:
            return {nullOrReference || IsClassRecord(type) || IsArrayRecord(type) ||
                        type == RecordType::BinaryObjectString ||
                        type == RecordType::MemberPrimitiveTyped,
                    "a value record"};
    }
}

// Judge's answers as one bit per record type for each place, in the order of Place's numbers
// (the top level, then each member type as a member and as an array element), since every
// record asks.
constexpr std::size_t PlaceCount = 1 + 2 * 8;

// The slots must match Place's numbering: the member type numbered 3 fills masks[7] as a member
// and masks[8] as an element, just as Place::Member and Place::Element compute them.
constexpr std::array<std::uint32_t, PlaceCount> AllowedTypes() {
    std::array<std::uint32_t, PlaceCount> masks{};
    for (std::uint32_t type = 0; type < 32; ++type) {
        const auto record = static_cast<RecordType>(type);
        masks[0] |= Judge(record, true, BinaryType::Object, false).allowed ? 1u << type : 0u;
        for (std::size_t member = 0; member < 8; ++member) {
            const auto placeType = static_cast<BinaryType>(member);
            if (Judge(record, false, placeType, false).allowed) {
                masks[1 + 2 * member] |= 1u << type;
            }
            if (Judge(record, false, placeType, true).allowed) {
                masks[2 + 2 * member] |= 1u << type;
            }
        }
    }
    return masks;
}

// The header spells the size as a literal because PlaceCount is local to this file; this stops the
// build if the two drift apart.
static_assert(PlaceCount == 17);

}  // namespace

// The extern declaration in the header gives this const external linkage, which it would otherwise
// lack.
const std::array<std::uint32_t, 17> kAllowedRecordTypes = AllowedTypes();

const char* TypeName(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    return "unknown";
}

// A null run in a String member reads "a string, a reference or null for a member typed String",
// then the record's number. The top level gets no suffix, as its wording already names the place.
void RejectPlace(RecordType type, std::size_t offset, Place place) {
    std::string message = Judge(type, place.IsTopLevel(), place.Type(), place.IsElement()).wanted;
    if (!place.IsTopLevel()) {
        message += place.IsElement() ? " for an element typed " : " for a member typed ";
        message += TypeName(place.Type());
    }
    ByteReader::Fail(
        offset, message + " (got record type " + Number(static_cast<std::uint8_t>(type)) + ")");
}

std::int32_t ReadArrayRank(ByteReader& in) {
    const std::size_t rankAt = in.Offset();
    const std::int32_t rank = in.Int32("an array rank");
    if (rank < 1 || rank > 32) {
        ByteReader::Fail(rankAt, "an array rank from 1 to 32 (it says " + Number(rank) + ")");
    }
    return rank;
}

// The caller passes the same slots for every dimension, starting from 1. Lengths 70000 and 40000
// make it 70000, then 2800000000, which fails. The product cannot overflow 64 bits, since both
// factors are at most INT32_MAX. A zero length makes it 0, so later lengths pass whatever their
// size.
std::int32_t ReadArrayLength(ByteReader& in, std::int64_t& slots) {
    const std::size_t lengthAt = in.Offset();
    const std::int32_t length = in.Int32("an array length");
    if (length < 0) {
        ByteReader::Fail(lengthAt,
                         "an array length that is not negative (it says " + Number(length) + ")");
    }
    slots *= length;
    if (slots > INT32_MAX) {
        ByteReader::Fail(lengthAt, "an array of fewer than 2^31 elements");
    }
    return length;
}

// The bounds sit between the lengths and the element type, so a wrong answer here would misplace
// every byte read after them.
bool HasLowerBounds(BinaryArrayType type) {
    return type == BinaryArrayType::SingleOffset || type == BinaryArrayType::JaggedOffset ||
           type == BinaryArrayType::RectangularOffset;
}

}  // namespace cauldron::nrbf
