/*
 * Decodes a .NET binary serialization stream in one forward pass into flat arrays of records,
 * values, shapes, names and texts that refer to each other by index. ReadTable runs ReadStream,
 * which checks the header and then calls ReadRecord until MessageEnd; ReadRecord hands larger
 * records to ReadBody, and ReadValues and ReadElements call ReadRecord again for nested ones. Ids
 * enter `defined_` and `libraries_` as they are met, while references are looked up after the last
 * record because they may point forward. `pending_` works as a stack shared by all nesting levels,
 * so each level must cut it back to where it found it. Faults are thrown as DecodeFailure from any
 * depth and become a returned DecodeError in ReadTable.
 */
#include "nrbf/RecordReader.h"

#include "nrbf/RecordRules.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "nrbf/DecodeFailure.h"

namespace cauldron::nrbf {

namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Gives 0 for Char and Decimal, which have no fixed width. ReadPrimitive handles both in cases of
// their own before it asks for a width, so a new type of varying length needs a case there as well
// as here.
std::size_t FixedWidth(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 0;
        default:
            return PrimitiveWidth(type);
    }
}

}  // namespace

// DecodeFailure is the one exception turned into a result here; others, such as std::bad_alloc
// from a growing vector, pass through to the caller.
std::variant<RecordTable, DecodeError> RecordReader::ReadTable(
    std::span<const std::uint8_t> bytes) {
    try {
        // The table counts records and values in 32 bits; a save is a few hundred kilobytes.
        if (bytes.size() >= RecordTable::None) {
            ByteReader::Fail(0, "a file smaller than 4 GiB (it has " +
                                    Number(static_cast<std::int64_t>(bytes.size())) + " bytes)");
        }
        // The reader serves a single stream: its id tables, pending values and cached shape all
        // belong to these bytes.
        RecordReader reader(bytes);
        // A save has about one record every twelve bytes, a value every six and a text every
        // forty: a guess from the size spares most of the growing, and stays in proportion to
        // the file.
        reader.table_.records.reserve(bytes.size() / 12);
        reader.table_.values.reserve(bytes.size() / 6);
        reader.table_.texts.reserve(bytes.size() / 40);
        reader.ReadStream();
        // `table_` is a member of a local object, so a plain return would copy all its arrays; the
        // explicit move hands them over.
        return std::move(reader.table_);
    } catch (const DecodeFailure& failure) {
        return failure.Error();
    }
}

// Builds the tree from a finished table, so both entry points accept and reject the same streams
// with the same errors.
std::variant<std::vector<Record>, DecodeError> RecordReader::Read(
    std::span<const std::uint8_t> bytes) {
    auto table = ReadTable(bytes);
    if (auto* error = std::get_if<DecodeError>(&table)) {
        return std::move(*error);
    }
    return std::get<RecordTable>(table).ToRecords();
}

// The header takes 17 bytes: the type byte, then four 32-bit integers. The root id therefore sits
// at offset 1 and the version at offset 9, and the first record after the header starts at offset
// 17.
void RecordReader::ReadStream() {
    const std::uint8_t first = in_.Byte("a SerializedStreamHeader record (type 0)");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        ByteReader::Fail(0, "a SerializedStreamHeader record (type 0), not type " + Number(first));
    }
    SerializationHeader& header = table_.header;
    header.rootId = in_.Int32("the root id");
    header.headerId = in_.Int32("the header id");
    const std::size_t versionAt = in_.Offset();
    header.majorVersion = in_.Int32("the major version");
    header.minorVersion = in_.Int32("the minor version");
    if (header.majorVersion != 1 || header.minorVersion != 0) {
        ByteReader::Fail(versionAt, "format version 1.0 (the file says " +
                                        Number(header.majorVersion) + "." +
                                        Number(header.minorVersion) + ")");
    }

    const Place top = Place::TopLevel();
    // The loop ends at MessageEnd or by a thrown failure. MessageEnd has an entry in `records`
    // like any other record and is listed in `topLevel` too, so code walking the top level meets
    // it last.
    for (;;) {
        const std::uint32_t record = ReadRecord(top, 0);
        table_.topLevel.push_back(record);
        if (table_.records[record].type == RecordType::MessageEnd) {
            break;
        }
    }
    if (!in_.AtEnd()) {
        ByteReader::Fail(in_.Offset(), "the end of the file after MessageEnd (" +
                                           Number(static_cast<std::int64_t>(in_.Remaining())) +
                                           " bytes follow)");
    }
    // Must come after the loop: a reference may name an object that is defined further on in the
    // stream.
    ResolveReferences();
}

// Fills in `detail` of each MemberReference with the index of the record it names, keeping the id
// itself in `number`. Any record that went through Define can be a target: a class instance, an
// array or a string.
void RecordReader::ResolveReferences() {
    for (const std::uint32_t index : references_) {
        RecordTable::Entry& reference = table_.records[index];
        const std::uint32_t target = defined_.Find(reference.number);
        if (target == IdTable::Missing) {
            // The referenced id follows the record's type byte, so offset + 1 points the error at
            // the id rather than at the record.
            ByteReader::Fail(reference.offset + 1,
                             "a reference to an object of the file (no record defines id " +
                                 Number(reference.number) + ")");
        }
        reference.detail = target;
    }
    // The root goes through the same table as the references. Define refuses id 0, so a header
    // with root id 0 is rejected here.
    table_.root = defined_.Find(table_.header.rootId);
    if (table_.root == IdTable::Missing) {
        ByteReader::Fail(1, "a root id that an object of the file has (no record defines id " +
                                Number(table_.header.rootId) + ")");
    }
}

// Reads one record with everything nested in it and returns its index in `table_.records`. The
// entry is added before its body is read, so a parent has a lower index than the records inside
// it.
std::uint32_t RecordReader::ReadRecord(Place place, int depth) {
    // Top-level records have depth 0 and each nesting adds 1, so a record at depth 64 is still
    // read and one at 65 fails. The test comes before anything is consumed, which bounds the
    // recursion through ReadValues and ReadElements.
    if (depth > MaximumDepth) {
        ByteReader::Fail(in_.Offset(), "records nested at most " + Number(MaximumDepth) + " deep");
    }
    // Any number of library records may stand before a record, nested ones included. They are
    // consumed here, get no entry in `records` and fill no member or array slot.
    while (in_.Peek(place.IsTopLevel() ? "a record or MessageEnd" : "a value record") ==
           static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
    }
    const auto index = static_cast<std::uint32_t>(table_.records.size());
    RecordTable::Entry& entry = table_.records.emplace_back();
    // Taken after the libraries are skipped, so it is the offset of the record's own type byte.
    // The offset of the value that refers to this record was taken before them and is smaller when
    // a library stands in between.
    entry.offset = Offset();
    entry.type = static_cast<RecordType>(in_.Byte("a record type"));
    // The place is checked before the body is read, so a misplaced record defines no id and adds
    // no text or value.
    if (!Allows(place, entry.type)) {
        RejectPlace(entry.type, entry.offset, place);
    }
    // The records that make up most of a save are read here; `entry` stays valid as long as
    // no record is added behind it.
    switch (entry.type) {
        case RecordType::BinaryObjectString: {
            const std::size_t idAt = in_.Offset();
            entry.objectId = in_.Int32("an object id");
            Define(entry.objectId, index, idAt);
            // For a string, `detail` is an index into `texts`, and must be taken before the push
            // that fills that position.
            entry.detail = static_cast<std::uint32_t>(table_.texts.size());
            table_.texts.push_back(in_.String("a string"));
            return index;
        }
        case RecordType::MemberReference:
            entry.number = in_.Int32("a referenced id");
            references_.push_back(index);
            return index;
        case RecordType::ObjectNull:
            return index;
        default:
            // The type is passed by value because nested records can reallocate `records` and
            // leave `entry` dangling; from here on only the index is used.
            ReadBody(index, entry.type, depth);
            return index;
    }
}

// Reads what follows the type byte for the kinds ReadRecord does not finish itself. The meaning of
// `detail` depends on the kind: a shape index for class records, an index into `arrays` for a
// BinaryArray, the element type for an ArraySinglePrimitive.
void RecordReader::ReadBody(std::uint32_t index, RecordType type, int depth) {
    // `table_.records` grows while nested records are read: reach this record by its index.
    const auto record = [&]() -> RecordTable::Entry& { return table_.records[index]; };
    switch (type) {
        case RecordType::ClassWithMembersAndTypes: {
            const std::uint32_t shape = ReadClassInfo(index);
            // Passing a reference into `shapes` is fine here, as reading member types adds no
            // shape. The types must be in place before ReadValues, which uses them to tell raw
            // values from records.
            ReadMemberTypes(table_.shapes[shape]);
            const std::size_t libraryAt = in_.Offset();
            record().number = in_.Int32("a library id");
            RequireLibrary(record().number, libraryAt);
            ReadValues(index, shape, depth);
            return;
        }
        case RecordType::SystemClassWithMembersAndTypes: {
            const std::uint32_t shape = ReadClassInfo(index);
            ReadMemberTypes(table_.shapes[shape]);
            ReadValues(index, shape, depth);
            return;
        }
        // Carries a library id but no member types. ReadValues reads the members of an untyped
        // shape as records that may stand in an Object member.
        case RecordType::ClassWithMembers: {
            const std::uint32_t shape = ReadClassInfo(index);
            const std::size_t libraryAt = in_.Offset();
            record().number = in_.Int32("a library id");
            RequireLibrary(record().number, libraryAt);
            ReadValues(index, shape, depth);
            return;
        }
        case RecordType::SystemClassWithMembers:
            ReadValues(index, ReadClassInfo(index), depth);
            return;
        case RecordType::ClassWithId: {
            const std::size_t idAt = in_.Offset();
            const std::int32_t objectId = in_.Int32("an object id");
            const std::size_t metadataAt = in_.Offset();
            const std::int32_t metadataId = in_.Int32("a metadata id");
            // The metadata record's shape, already flattened should it be a ClassWithId itself,
            // so that no chain of them is ever followed. Runs of elements share one.
            if (metadataId != lastMetadataId_ || lastShape_ == RecordTable::None) {
                const std::uint32_t metadata = defined_.Find(metadataId);
                lastMetadataId_ = metadataId;
                lastShape_ =
                    metadata != IdTable::Missing && IsClassRecord(table_.records[metadata].type)
                        ? table_.records[metadata].detail
                        : RecordTable::None;
            }
            const std::uint32_t shape = lastShape_;
            if (shape == RecordTable::None) {
                ByteReader::Fail(metadataAt, "the id of an earlier class record (no class " +
                                                 std::string("record before has id ") +
                                                 Number(metadataId) + ")");
            }
            // Defined after the metadata lookup, so a record that names its own new id as metadata
            // finds no class and is rejected.
            Define(objectId, index, idAt);
            record().objectId = objectId;
            record().number = metadataId;
            record().detail = shape;
            ReadValues(index, shape, depth);
            return;
        }
        case RecordType::BinaryArray: {
            const std::size_t idAt = in_.Offset();
            record().objectId = in_.Int32("an object id");
            Define(record().objectId, index, idAt);
            RecordTable::ArrayShape array;
            const std::size_t kindAt = in_.Offset();
            const std::uint8_t kind = in_.Byte("a BinaryArrayTypeEnum");
            if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
                ByteReader::Fail(kindAt,
                                 "a BinaryArrayTypeEnum (0 to 5, not " + Number(kind) + ")");
            }
            array.arrayType = static_cast<BinaryArrayType>(kind);
            const std::size_t rankAt = in_.Offset();
            const std::int32_t rank = ReadArrayRank(in_);
            // The array's bounds are one block in `bounds`: `rank` lengths, then, for kinds that
            // have them, `rank` lower bounds. Lengths 3 and 4 with lower bounds 0 and 1 are stored
            // as 3, 4, 0, 1 from `firstBound`.
            array.firstBound = static_cast<std::uint32_t>(table_.bounds.size());
            array.rank = static_cast<std::uint32_t>(rank);
            std::int64_t slots = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                table_.bounds.push_back(ReadArrayLength(in_, slots));
            }
            array.lowerBounds = HasLowerBounds(array.arrayType);
            if (array.lowerBounds) {
                for (std::int32_t i = 0; i < rank; ++i) {
                    table_.bounds.push_back(in_.Int32("an array lower bound"));
                }
            }
            const std::size_t elementAt = in_.Offset();
            const std::uint8_t elementType = in_.Byte("the element's BinaryTypeEnum");
            if (elementType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                ByteReader::Fail(elementAt,
                                 "a BinaryTypeEnum (0 to 7, not " + Number(elementType) + ")");
            }
            array.elementType = ReadAdditionalInfo(static_cast<BinaryType>(elementType));
            record().detail = static_cast<std::uint32_t>(table_.arrays.size());
            table_.arrays.push_back(array);
            if (array.elementType.binaryType == BinaryType::Primitive) {
                const PrimitiveType primitive = array.elementType.primitiveType;
                // Raw elements take bytes for every slot, so the slot count is checked against the
                // input before the loop adds values.
                in_.RequireRoom(slots, PrimitiveWidth(primitive), "array elements", rankAt);
                record().firstValue = static_cast<std::uint32_t>(table_.values.size());
                record().valueCount = static_cast<std::uint32_t>(slots);
                for (std::int64_t i = 0; i < slots; ++i) {
                    table_.values.push_back(ReadPrimitive(primitive));
                }
            } else {
                ReadElements(index, slots, array.elementType.binaryType, depth);
            }
            return;
        }
        case RecordType::ArraySinglePrimitive: {
            const std::size_t idAt = in_.Offset();
            record().objectId = in_.Int32("an object id");
            Define(record().objectId, index, idAt);
            const std::size_t lengthAt = in_.Offset();
            const std::int32_t length = in_.Int32("an array length");
            const PrimitiveType primitive = ReadPrimitiveType("the array's PrimitiveTypeEnum");
            // The length comes before the element type, and the room needed depends on both, so
            // the check waits for the type but reports the length's offset.
            in_.RequireRoom(length, PrimitiveWidth(primitive), "array elements", lengthAt);
            record().detail = static_cast<std::uint32_t>(primitive);
            record().firstValue = static_cast<std::uint32_t>(table_.values.size());
            record().valueCount = static_cast<std::uint32_t>(length);
            for (std::int32_t i = 0; i < length; ++i) {
                table_.values.push_back(ReadPrimitive(primitive));
            }
            return;
        }
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            const std::size_t idAt = in_.Offset();
            record().objectId = in_.Int32("an object id");
            Define(record().objectId, index, idAt);
            const std::size_t lengthAt = in_.Offset();
            const std::int32_t length = in_.Int32("an array length");
            if (length < 0) {
                ByteReader::Fail(lengthAt, "an array length that is not negative (it says " +
                                               Number(length) + ")");
            }
            // The slot count is kept in `number` because `valueCount` counts element records, and
            // one null record can cover many slots. For the same reason the length is not checked
            // against the bytes left: a short file may well describe a long array of nulls.
            record().number = length;
            ReadElements(
                index, length,
                type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String,
                depth);
            return;
        }
        case RecordType::MemberPrimitiveTyped: {
            const PrimitiveType primitive = ReadPrimitiveType("a PrimitiveTypeEnum");
            record().firstValue = static_cast<std::uint32_t>(table_.values.size());
            record().valueCount = 1;
            table_.values.push_back(ReadPrimitive(primitive));
            return;
        }
        case RecordType::MessageEnd:
            return;
        case RecordType::ObjectNullMultiple:
            // The count is stored as read; ReadElements compares it with the slots left in the
            // array.
            record().number = in_.Int32("a null count");
            return;
        case RecordType::ObjectNullMultiple256:
            record().number = in_.Byte("a null count");
            return;
        // Reached by type bytes without a case above, such as a second SerializedStreamHeader that
        // got past the place check.
        default:
            break;
    }
    ByteReader::Fail(record().offset, "a record of an object graph (got record type " +
                                          Number(static_cast<std::uint8_t>(type)) + ")");
}

// Registers a library under its id. Library ids have a table apart from object ids, so a library
// and an object may both use the id 2.
void RecordReader::ReadLibrary() {
    in_.Byte("a BinaryLibrary record");
    const std::size_t idAt = in_.Offset();
    RecordTable::Library library;
    // The record that follows, whose index is the next one.
    library.record = static_cast<std::uint32_t>(table_.records.size());
    library.libraryId = in_.Int32("a library id");
    const auto index = static_cast<std::uint32_t>(table_.libraries.size());
    if (!libraries_.Insert(library.libraryId, index).second) {
        ByteReader::Fail(idAt, "a library id not used before (" + Number(library.libraryId) +
                                   " is defined twice)");
    }
    library.name = in_.String("a library name");
    table_.libraries.push_back(library);
}

// Defines the object id and sets `detail` before any member value is read. A nested ClassWithId
// can therefore use the enclosing record as its metadata while that record is still being read.
std::uint32_t RecordReader::ReadClassInfo(std::uint32_t index) {
    const std::size_t idAt = in_.Offset();
    const std::int32_t objectId = in_.Int32("an object id");
    Define(objectId, index, idAt);
    table_.records[index].objectId = objectId;
    RecordTable::Shape shape;
    shape.name = in_.String("a class name");
    const std::size_t countAt = in_.Offset();
    const std::int32_t count = in_.Int32("a member count");
    // Each name takes at least one byte, so a count larger than the rest of the input fails before
    // the loop starts.
    in_.RequireRoom(count, 1, "members", countAt);
    // Names of all shapes share one array. If it holds 10 names and this class has 3, `firstName`
    // is 10 and the names occupy positions 10 to 12.
    shape.firstName = static_cast<std::uint32_t>(table_.memberNames.size());
    shape.memberCount = static_cast<std::uint32_t>(count);
    shape.record = index;
    for (std::int32_t i = 0; i < count; ++i) {
        table_.memberNames.push_back(in_.String("a member name"));
    }
    const auto shapeIndex = static_cast<std::uint32_t>(table_.shapes.size());
    table_.shapes.push_back(shape);
    table_.records[index].detail = shapeIndex;
    return shapeIndex;
}

// Makes two passes because the stream lists the kinds of all members first and their extra
// information afterwards. For Primitive, String, Primitive there are three kind bytes, then two
// primitive type bytes. The first pass parks each kind in its final slot for the second to pick
// up.
void RecordReader::ReadMemberTypes(RecordTable::Shape& shape) {
    const std::size_t count = shape.memberCount;
    in_.RequireRoom(static_cast<std::int64_t>(count), 1, "member types", in_.Offset());
    const std::size_t first = table_.memberTypes.size();
    table_.memberTypes.resize(first + count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = in_.Offset();
        const std::uint8_t kind = in_.Byte("a member's BinaryTypeEnum");
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            ByteReader::Fail(at, "a BinaryTypeEnum (0 to 7, not " + Number(kind) + ")");
        }
        table_.memberTypes[first + i].binaryType = static_cast<BinaryType>(kind);
    }
    for (std::size_t i = 0; i < count; ++i) {
        RecordTable::Type& type = table_.memberTypes[first + i];
        type = ReadAdditionalInfo(type.binaryType);
    }
    shape.firstType = static_cast<std::uint32_t>(first);
}

// Reads the extra data that belongs to a kind: a primitive type, a class name, or a class name
// with a library id. Other kinds consume nothing. It serves members and BinaryArray elements
// alike.
RecordTable::Type RecordReader::ReadAdditionalInfo(BinaryType type) {
    RecordTable::Type member;
    member.binaryType = type;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            member.primitiveType = ReadPrimitiveType("a PrimitiveTypeEnum");
            break;
        case BinaryType::SystemClass:
            member.className = in_.String("a system class name");
            break;
        case BinaryType::Class: {
            member.className = in_.String("a class name");
            const std::size_t at = in_.Offset();
            member.libraryId = in_.Int32("a library id");
            RequireLibrary(member.libraryId, at);
            break;
        }
        default:
            break;
    }
    return member;
}

PrimitiveType RecordReader::ReadPrimitiveType(const char* what) {
    const std::size_t at = in_.Offset();
    const std::uint8_t type = in_.Byte(what);
    if (type < 1 || type == 4 || type > static_cast<std::uint8_t>(PrimitiveType::UInt64)) {
        ByteReader::Fail(
            at, std::string(what) + " of a value type (1 to 16 but 4, not " + Number(type) + ")");
    }
    return static_cast<PrimitiveType>(type);
}

// Reads a raw value without a record around it. `bits` holds the value itself, except for a
// Decimal, where it is the index of its text in `texts`.
RecordTable::Value RecordReader::ReadPrimitive(PrimitiveType type) {
    RecordTable::Value value;
    value.offset = Offset();
    value.type = type;
    switch (type) {
        // The save's own members first: most values of a file are of these two.
        case PrimitiveType::Int32:
            // The cast through 32 unsigned bits prevents sign extension: -1 is stored as
            // 0xFFFFFFFF, so code reading it back must convert it to a signed 32-bit integer.
            value.bits = static_cast<std::uint32_t>(in_.Int32("a primitive value"));
            break;
        case PrimitiveType::Boolean:
            value.bits = in_.Byte("a primitive value");
            break;
        case PrimitiveType::Char:
            value.bits = in_.Char("a Char");
            break;
        case PrimitiveType::Decimal:
            value.bits = table_.texts.size();
            table_.texts.push_back(in_.String("a Decimal"));
            break;
        default:
            value.bits = in_.Fixed(FixedWidth(type), "a primitive value");
            break;
    }
    return value;
}

// Reads one value per member of the shape, in order, and gives the record a contiguous block of
// them in `table_.values`.
void RecordReader::ReadValues(std::uint32_t index, std::uint32_t shapeIndex, int depth) {
    // A copy, not a reference: a nested class record can add to `shapes` and move the array while
    // this loop still needs the shape.
    const RecordTable::Shape shape = table_.shapes[shapeIndex];
    // The values go straight to the end of the table while they are all that is added there,
    // as with the save's elements, whose members are raw values and strings. A member that is
    // a record with values of its own puts them in between: then this record's values gather
    // on `pending_` and move behind everything at the end, leaving their first copies unused.
    const auto first = static_cast<std::uint32_t>(table_.values.size());
    const std::size_t start = pending_.size();
    bool inPlace = true;
    for (std::uint32_t i = 0; i < shape.memberCount; ++i) {
        RecordTable::Value value;
        BinaryType type = BinaryType::Object;
        if (shape.Typed()) {
            const RecordTable::Type& member = table_.memberTypes[shape.firstType + i];
            type = member.binaryType;
            if (type == BinaryType::Primitive) {
                // The save's members are Int32 and Boolean: those are read right here.
                const PrimitiveType primitive = member.primitiveType;
                // These two branches must store the same offset, type and bits as ReadPrimitive
                // does, or members would differ from array elements of the same type.
                if (primitive == PrimitiveType::Int32) {
                    value.offset = Offset();
                    value.type = primitive;
                    value.bits = static_cast<std::uint32_t>(in_.Int32("a primitive value"));
                } else if (primitive == PrimitiveType::Boolean) {
                    value.offset = Offset();
                    value.type = primitive;
                    value.bits = in_.Byte("a primitive value");
                } else {
                    value = ReadPrimitive(primitive);
                }
            }
        }
        if (type != BinaryType::Primitive) {
            value.offset = Offset();
            value.isRecord = true;
            value.bits = ReadRecord(Place::Member(type), depth + 1);
            // Example: `first` is 100 and the second of three members is a record with two values.
            // Member 0 sits at 100 and the nested values at 101 and 102, so the size is 103
            // instead of 101. Member 0 is copied to `pending_`, members 1 and 2 follow it there,
            // and Settle writes all three at 103 to 105.
            if (inPlace && table_.values.size() != first + i) {
                inPlace = false;
                pending_.insert(pending_.end(), table_.values.begin() + first,
                                table_.values.begin() + first + i);
            }
        }
        if (inPlace) {
            table_.values.push_back(value);
        } else {
            pending_.push_back(value);
        }
    }
    if (inPlace) {
        table_.records[index].firstValue = first;
        table_.records[index].valueCount = shape.memberCount;
    } else {
        Settle(index, start);
    }
}

// Reads element records until they cover all slots. Values always gather on `pending_`, since
// elements may add values of their own. With 10 slots, three strings and a null record counting 7
// fill the array with four values. An array of 0 slots reads nothing and gets an empty block.
void RecordReader::ReadElements(std::uint32_t index, std::int64_t slots, BinaryType elementType,
                                int depth) {
    // One record fills at least one slot and takes at least one byte, so the loop ends within
    // the file; nothing is set aside for slots before their records are there.
    const std::size_t start = pending_.size();
    std::int64_t filled = 0;
    while (filled < slots) {
        RecordTable::Value value;
        value.offset = Offset();
        value.isRecord = true;
        value.bits = ReadRecord(Place::Element(elementType), depth + 1);
        // Looked up after ReadRecord returns, and used before the next call, because reading a
        // record may move the array.
        const RecordTable::Entry& element = table_.records[value.RecordIndex()];
        std::int64_t covers = 1;
        if (element.type == RecordType::ObjectNullMultiple ||
            element.type == RecordType::ObjectNullMultiple256) {
            covers = element.number;
        }
        // A count of 0 would make no progress, and one past the end would spill over the array:
        // with 3 of 10 slots filled, 7 is accepted and 8 is refused.
        if (covers < 1 || covers > slots - filled) {
            ByteReader::Fail(element.offset + 1,
                             "a null count from 1 to the " + Number(slots - filled) +
                                 " slots left (it says " + Number(covers) + ")");
        }
        filled += covers;
        pending_.push_back(value);
    }
    Settle(index, start);
}

// Nested records have settled by the time this runs, so everything from `start` up belongs to this
// record. Cutting `pending_` back to `start` leaves the enclosing records' values as they were,
// ready for their next member.
void RecordReader::Settle(std::uint32_t index, std::size_t start) {
    RecordTable::Entry& record = table_.records[index];
    const std::size_t count = pending_.size() - start;
    record.firstValue = static_cast<std::uint32_t>(table_.values.size());
    record.valueCount = static_cast<std::uint32_t>(count);
    table_.values.resize(record.firstValue + count);
    std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(start), pending_.end(),
              table_.values.begin() + record.firstValue);
    pending_.resize(start);
}

// Maps an id to its record's index as soon as the id is read, before the body is complete.
// `offset` is that of the id and serves the error message.
void RecordReader::Define(std::int32_t objectId, std::uint32_t index, std::size_t offset) {
    if (objectId == 0 || !defined_.Insert(objectId, index).second) {
        RejectId(objectId, offset);
    }
}

// Kept apart from Define so that the message is built on failure only. The lookup of the earlier
// record relies on the refused insert having left the first entry in place.
void RecordReader::RejectId(std::int32_t objectId, std::size_t offset) const {
    if (objectId == 0) {
        ByteReader::Fail(offset, "a non-zero object id");
    }
    // Every record names its id right after its type byte.
    ByteReader::Fail(
        offset,
        "an object id not used before (" + Number(objectId) + " is already defined at byte " +
            Number(static_cast<std::int64_t>(table_.records[defined_.Find(objectId)].offset + 1)) +
            ")");
}

// Looks at the libraries read so far, so a library must stand before the first record or type that
// names it; unlike object references, library ids are not resolved later.
void RecordReader::RequireLibrary(std::int32_t libraryId, std::size_t offset) const {
    if (libraries_.Find(libraryId) == IdTable::Missing) {
        ByteReader::Fail(offset, "the id of an earlier BinaryLibrary record (no library has id " +
                                     Number(libraryId) + ")");
    }
}

}  // namespace cauldron::nrbf
