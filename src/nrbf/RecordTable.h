#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "nrbf/Record.h"

namespace cauldron::nrbf {

// The records of one stream as RecordReader reads them, in flat arrays rather than a tree: every
// record, nested or not, is one entry of `records` in file order and finds its member values,
// libraries and metadata by index. A save of a thousand elements a list is some twenty thousand
// records; kept this way, reading one costs a few growing arrays instead of an allocation per
// record. Texts are views into the file's bytes, which must outlive the table.
struct RecordTable {
    // An index that points nowhere.
    static constexpr std::uint32_t None = UINT32_MAX;

    // A BinaryLibrary record, kept with the record written after it.
    struct Library {
        std::uint32_t record = None;
        std::int32_t libraryId = 0;
        std::string_view name;
    };

    // The type of a member or of an array's elements (MemberType without copies of its texts).
    struct Type {
        BinaryType binaryType = BinaryType::Object;
        PrimitiveType primitiveType = PrimitiveType::Int32;
        std::int32_t libraryId = 0;
        std::string_view className;
    };

    // The metadata of a class record, which ClassWithId records reuse: its name, its member names
    // (`memberCount` of them from `firstName` in `memberNames`), their types when the record is
    // typed (from `firstType` in `memberTypes`), and the class record that declared it.
    struct Shape {
        std::string_view name;
        std::uint32_t firstName = 0;
        std::uint32_t memberCount = 0;
        std::uint32_t firstType = None;
        std::uint32_t record = None;

        bool Typed() const { return firstType != None; }
    };

    // What a BinaryArray declares before its elements: `rank` lengths from `firstBound` in
    // `bounds`, followed by as many lower bounds for the offset kinds.
    struct ArrayShape {
        BinaryArrayType arrayType = BinaryArrayType::Single;
        std::uint32_t firstBound = 0;
        std::uint32_t rank = 0;
        bool lowerBounds = false;
        Type elementType;
    };

    // One member value or array slot: raw bits of `type` for a primitive-typed one (a Decimal's
    // bits index its text in `texts`), or the index of the record written in its place. Offsets
    // fit 32 bits: the reader takes no file of 4 GiB or more.
    struct Value {
        std::uint64_t bits = 0;
        std::uint32_t offset = 0;
        PrimitiveType type = PrimitiveType::Int32;
        bool isRecord = false;

        std::uint32_t RecordIndex() const { return static_cast<std::uint32_t>(bits); }
    };

    // One record. `number` and `detail` mean what the record type needs:
    //   class records       number: library id (0 for system classes), detail: their Shape
    //   ClassWithId         number: metadata id, detail: the Shape it reuses
    //   BinaryArray         detail: its ArrayShape
    //   ArraySinglePrimitive detail: the primitive type of its values
    //   ArraySingleObject/String number: length
    //   BinaryObjectString  detail: its text in `texts`
    //   MemberReference     number: the id it names, detail: the record defining it
    //   null runs           number: how many slots they cover
    // Values (members, elements, the one value of MemberPrimitiveTyped) are `valueCount` entries
    // of `values` from `firstValue`.
    struct Entry {
        std::uint32_t offset = 0;
        RecordType type = RecordType::ObjectNull;
        std::int32_t objectId = 0;
        std::int32_t number = 0;
        std::uint32_t detail = None;
        std::uint32_t firstValue = 0;
        std::uint32_t valueCount = 0;
    };

    SerializationHeader header;
    // The records outside any other, in file order, MessageEnd last.
    std::vector<std::uint32_t> topLevel;
    std::vector<Entry> records;
    std::vector<Value> values;
    // In file order, so in the order of the records they come with.
    std::vector<Library> libraries;
    std::vector<Shape> shapes;
    std::vector<std::string_view> memberNames;
    std::vector<Type> memberTypes;
    std::vector<ArrayShape> arrays;
    std::vector<std::int32_t> bounds;
    std::vector<std::string_view> texts;
    // The record of the header's root id.
    std::uint32_t root = None;

    // The same stream as a tree of records, for tests and tools that look at single records.
    std::vector<Record> ToRecords() const;
};

}  // namespace cauldron::nrbf
