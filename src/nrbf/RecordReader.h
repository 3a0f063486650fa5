#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "nrbf/ByteReader.h"
#include "nrbf/DecodeError.h"
#include "nrbf/IdTable.h"
#include "nrbf/Record.h"
#include "nrbf/RecordRules.h"
#include "nrbf/RecordTable.h"

namespace cauldron::nrbf {

// Reads a whole stream into its records: the header first, MessageEnd last, the records between
// in file order with their member values nested. It checks everything the format itself fixes
// (record kinds allowed in each place, lengths and counts against the bytes left, ids defined
// exactly once, references that land on a defined object, libraries declared before use) and
// nothing about what the objects mean; that is the job of the layer above.
class RecordReader {
  public:
    // The records of the stream in flat arrays, or the first fault found. The table's texts point
    // into `bytes`.
    static std::variant<RecordTable, DecodeError> ReadTable(std::span<const std::uint8_t> bytes);

    // The records of the stream as a tree, or the first fault found.
    static std::variant<std::vector<Record>, DecodeError> Read(std::span<const std::uint8_t> bytes);

    // How deep records may nest inside member values; deeper files are rejected, not recursed.
    static constexpr int MaximumDepth = 64;

  private:
    // A file of n bytes defines fewer than n / 4 ids (each takes four), so writers that count
    // their ids from 1 stay within n / 4: that bounds the arrays of the id tables.
    explicit RecordReader(std::span<const std::uint8_t> bytes)
        : in_(bytes), defined_(bytes.size() / 4), libraries_(bytes.size() / 4) {}

    // Where reading is, in the table's 32 bits.
    std::uint32_t Offset() const { return static_cast<std::uint32_t>(in_.Offset()); }

    void ReadStream();
    std::uint32_t ReadRecord(Place place, int depth);
    void ReadBody(std::uint32_t index, RecordType type, int depth);

    void ReadLibrary();
    // Reads the id, name and member names of a class record into a new shape, and returns it.
    std::uint32_t ReadClassInfo(std::uint32_t index);
    void ReadMemberTypes(RecordTable::Shape& shape);
    RecordTable::Type ReadAdditionalInfo(BinaryType type);
    PrimitiveType ReadPrimitiveType(const char* what);
    RecordTable::Value ReadPrimitive(PrimitiveType type);
    void ReadValues(std::uint32_t index, std::uint32_t shape, int depth);
    void ReadElements(std::uint32_t index, std::int64_t slots, BinaryType elementType, int depth);
    // Moves the values gathered from `start` on to the record's own block of the table.
    void Settle(std::uint32_t index, std::size_t start);

    void Define(std::int32_t objectId, std::uint32_t index, std::size_t offset);
    // Stops at an id of 0 or one defined before.
    [[noreturn]] void RejectId(std::int32_t objectId, std::size_t offset) const;
    void RequireLibrary(std::int32_t libraryId, std::size_t offset) const;
    // Stops at a record that may not stand in its place.
    void ResolveReferences();

    ByteReader in_;
    RecordTable table_;
    // Object ids to their records, and the ids of the libraries seen so far.
    IdTable defined_;
    IdTable libraries_;
    // The last metadata id a ClassWithId named, and the shape it stands for.
    std::int32_t lastMetadataId_ = 0;
    std::uint32_t lastShape_ = RecordTable::None;
    // The MemberReference records, in file order, to check and resolve once all ids are known.
    std::vector<std::uint32_t> references_;
    // Values of the records being read, innermost last: a record's values are known only once
    // its nested records are read, and then move to the table in one block.
    std::vector<RecordTable::Value> pending_;
};

}  // namespace cauldron::nrbf
