#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "persistence/nrbf/ByteReader.h"
#include "persistence/nrbf/DecodeError.h"
#include "persistence/nrbf/Record.h"

namespace cauldron::nrbf {

// Reads a whole stream into its records: the header first, MessageEnd last, the records between
// in file order with their member values nested. It checks everything the format itself fixes
// (record kinds allowed in each place, lengths and counts against the bytes left, ids defined
// exactly once, references that land on a defined object, libraries declared before use) and
// nothing about what the objects mean; that is the job of the layer above.
class RecordReader {
  public:
    // The records of the stream, or the first fault found.
    static std::variant<std::vector<Record>, DecodeError> Read(std::span<const std::uint8_t> bytes);

    // How deep records may nest inside member values; deeper files are rejected, not recursed.
    static constexpr int MaximumDepth = 64;

  private:
    // Which records may stand in a place: the declared type of the member or element, or the
    // top level of the stream.
    struct Place {
        BinaryType type = BinaryType::Object;
        bool topLevel = false;
        bool arrayElement = false;
    };

    // What a ClassWithId needs to read its values: the member types of its metadata record.
    struct Shape {
        std::vector<MemberType> memberTypes;
        std::size_t memberCount = 0;
        bool typed = false;
    };

    explicit RecordReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    std::vector<Record> ReadStream();
    Record ReadRecord(Place place, int depth);
    RecordBody ReadBody(RecordType type, std::size_t offset, Place place, int depth);

    BinaryLibrary ReadLibrary();
    ClassInfo ReadClassInfo();
    std::vector<MemberType> ReadMemberTypes(std::size_t count);
    MemberType ReadAdditionalInfo(BinaryType type);
    PrimitiveType ReadPrimitiveType(std::string_view what);
    PrimitiveValue ReadPrimitive(PrimitiveType type);
    std::vector<Value> ReadValues(const Shape& shape, int depth);
    std::vector<Value> ReadElements(std::int64_t slots, BinaryType elementType, int depth);
    std::size_t RememberShape(std::int32_t objectId, Shape shape);

    void Define(std::int32_t objectId, std::size_t offset);
    void RequireLibrary(std::int32_t libraryId, std::size_t offset) const;
    static void CheckAllowed(RecordType type, std::size_t offset, Place place);
    void CheckReferences(const SerializationHeader& header) const;

    ByteReader in_;
    std::unordered_map<std::int32_t, std::size_t> defined_;
    std::unordered_set<std::int32_t> libraries_;
    // A deque, so that a shape being read from stays put while nested records add theirs.
    std::deque<Shape> shapes_;
    std::unordered_map<std::int32_t, std::size_t> shapeOf_;
    std::vector<std::pair<std::int32_t, std::size_t>> references_;
};

}  // namespace cauldron::nrbf
