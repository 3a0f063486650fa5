/*
 * Decodes a whole serialized object graph into a list of top-level records, each owning the
 * records nested in it. ReadStream checks the header and loops until MessageEnd; ReadRecord picks
 * up library records, checks that the record type may stand in its place, and hands over to
 * ReadBody, which recurses through ReadValues and ReadElements. On the way the reader collects
 * object ids, library ids, class shapes and references. Libraries and shapes must come before
 * their use, while references are checked once the stream has ended.
 */
#include "persistence/nrbf/RecordReader.h"

#include <string>

#include "persistence/nrbf/DecodeFailure.h"

namespace cauldron::nrbf {

namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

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

bool IsClassRecord(RecordType type) {
    return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
           type == RecordType::ClassWithMembers ||
           type == RecordType::SystemClassWithMembersAndTypes ||
           type == RecordType::ClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordType type) {
    return type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
           type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString;
}

// The fewest bytes a raw value of the type takes, to bound counts before reserving.
std::size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Char takes at least one UTF-8 byte and Decimal, stored as a string, at least its length
        // byte. The other types that land here are one byte wide, so FixedWidth can use the same
        // answer.
        default:
            return 1;
    }
}

// Zero marks the two types whose size depends on their content. ReadPrimitive handles both before
// it asks for a width, so zero does not reach ByteReader::Fixed.
std::size_t FixedWidth(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 0;
        default:
            return MinimumSize(type);
    }
}

}  // namespace

// The throwing side of the decoder ends here: a DecodeFailure from any depth becomes a returned
// DecodeError, and the records read so far are dropped with the stack. Other exceptions, such as a
// failed allocation, pass through.
std::variant<std::vector<Record>, DecodeError> RecordReader::Read(
    std::span<const std::uint8_t> bytes) {
    try {
        RecordReader reader(bytes);
        // Most records of a save define an id; a guess from the size spares rehashing.
        reader.defined_.reserve(bytes.size() / 16);
        return reader.ReadStream();
    } catch (const DecodeFailure& failure) {
        return failure.Error();
    }
}

std::vector<Record> RecordReader::ReadStream() {
    std::vector<Record> records;
    const std::uint8_t first = in_.Byte("a SerializedStreamHeader record (type 0)");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        ByteReader::Fail(0, "a SerializedStreamHeader record (type 0), not type " + Number(first));
    }
    SerializationHeader header;
    header.rootId = in_.Int32("the root id");
    header.headerId = in_.Int32("the header id");
    // Both version numbers are judged together, so one offset, that of the major version, serves
    // for either being wrong.
    const std::size_t versionAt = in_.Offset();
    header.majorVersion = in_.Int32("the major version");
    header.minorVersion = in_.Int32("the minor version");
    if (header.majorVersion != 1 || header.minorVersion != 0) {
        ByteReader::Fail(versionAt, "format version 1.0 (the file says " +
                                        Number(header.majorVersion) + "." +
                                        Number(header.minorVersion) + ")");
    }
    // The header goes in as the first element, and MessageEnd is kept as the last, so the list
    // mirrors the stream from end to end.
    records.emplace_back(header);

    // Only the topLevel flag matters in this place: CheckAllowed tests it first and then does not
    // look at the type.
    const Place top{BinaryType::Object, true, false};
    for (;;) {
        Record record = ReadRecord(top, 0);
        const bool end = std::holds_alternative<MessageEnd>(record.body);
        records.push_back(std::move(record));
        if (end) {
            break;
        }
    }
    // MessageEnd must be the last byte. Anything behind it makes the whole file fail rather than
    // being ignored.
    if (!in_.AtEnd()) {
        ByteReader::Fail(in_.Offset(), "the end of the file after MessageEnd (" +
                                           Number(static_cast<std::int64_t>(in_.Remaining())) +
                                           " bytes follow)");
    }
    // This has to wait for the end of the stream, because a reference may name an object that is
    // defined further on.
    CheckReferences(header);
    return records;
}

void RecordReader::CheckReferences(const SerializationHeader& header) const {
    // The offset stored with each id is that of the reference itself, so the error points at the
    // reference that has no target.
    for (const auto& [id, offset] : references_) {
        if (!defined_.contains(id)) {
            ByteReader::Fail(offset, "a reference to an object of the file (no record defines id " +
                                         Number(id) + ")");
        }
    }
    // Offset 1 is where the root id stands, right behind the header's one type byte.
    if (!defined_.contains(header.rootId)) {
        ByteReader::Fail(1, "a root id that an object of the file has (no record defines id " +
                                Number(header.rootId) + ")");
    }
}

// Reads one record with the libraries in front of it. The caller says through place what may stand
// here, and passes a depth one greater for each level of nesting.
Record RecordReader::ReadRecord(Place place, int depth) {
    // Nested records are read by recursion, so this limit keeps a deeply nested file from
    // exhausting the call stack.
    if (depth > MaximumDepth) {
        ByteReader::Fail(in_.Offset(), "records nested at most " + Number(MaximumDepth) + " deep");
    }
    Record record;
    // Library records may precede a record at any level and fill no member or slot of their own.
    // They are attached to the record that follows, even to MessageEnd, and that record's offset
    // is taken behind them.
    while (in_.Peek(place.topLevel ? "a record or MessageEnd" : "a value record") ==
           static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        record.libraries.push_back(ReadLibrary());
    }
    record.offset = in_.Offset();
    const std::uint8_t type = in_.Byte("a record type");
    // The check comes before the body is read, so a record in the wrong place defines no id and
    // adds no shape or reference.
    CheckAllowed(static_cast<RecordType>(type), record.offset, place);
    record.body = ReadBody(static_cast<RecordType>(type), record.offset, place, depth);
    return record;
}

// Decides from the place alone whether a record type may appear. At the top level these are
// objects, arrays, strings and MessageEnd; elsewhere the declared type of the member or element
// decides, and null or a reference is accepted for each of them.
void RecordReader::CheckAllowed(RecordType type, std::size_t offset, Place place) {
    // A run of nulls fills several slots with one record. ReadElements counts slots and can take
    // it, but ReadValues reads exactly one record per member, so a run is refused there.
    const bool nullOrReference =
        type == RecordType::ObjectNull || type == RecordType::MemberReference ||
        (place.arrayElement &&
         (type == RecordType::ObjectNullMultiple || type == RecordType::ObjectNullMultiple256));
    bool allowed = false;
    const char* wanted = "a value record";
    if (place.topLevel) {
        allowed = IsClassRecord(type) || IsArrayRecord(type) ||
                  type == RecordType::BinaryObjectString || type == RecordType::MessageEnd;
        wanted = "an object record or MessageEnd at the top level";
    } else {
        switch (place.type) {
            case BinaryType::String:
                allowed = nullOrReference || type == RecordType::BinaryObjectString;
                wanted = "a string, a reference or null";
                break;
            case BinaryType::SystemClass:
            case BinaryType::Class:
                allowed = nullOrReference || IsClassRecord(type);
                wanted = "a class record, a reference or null";
                break;
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
            case BinaryType::PrimitiveArray:
                allowed = nullOrReference || IsArrayRecord(type);
                wanted = "an array record, a reference or null";
                break;
            // This is the case for Object, which also covers members of classes stored without
            // types. It is the one place that takes a MemberPrimitiveTyped record, since such a
            // value has to bring its own type along.
            default:
                allowed = nullOrReference || IsClassRecord(type) || IsArrayRecord(type) ||
                          type == RecordType::BinaryObjectString ||
                          type == RecordType::MemberPrimitiveTyped;
                break;
        }
    }
    if (allowed) {
        return;
    }
    std::string message = wanted;
    if (!place.topLevel) {
        message += place.arrayElement ? " for an element typed " : " for a member typed ";
        message += TypeName(place.type);
    }
    ByteReader::Fail(
        offset, message + " (got record type " + Number(static_cast<std::uint8_t>(type)) + ")");
}

// Reads what follows the type byte. In the object records the id is defined before any nested
// record is read, so a nested object that claims the same id is caught as a duplicate.
RecordBody RecordReader::ReadBody(RecordType type, std::size_t offset, Place place, int depth) {
    switch (type) {
        case RecordType::ClassWithMembersAndTypes: {
            ClassWithMembersAndTypes body;
            body.info = ReadClassInfo();
            body.memberTypes = ReadMemberTypes(body.info.memberNames.size());
            const std::size_t libraryAt = in_.Offset();
            body.libraryId = in_.Int32("a library id");
            RequireLibrary(body.libraryId, libraryAt);
            // The shape is stored before the values are read, because a member may itself be a
            // ClassWithId record that names this object, as in a chain of nodes of one class. The
            // types are copied, since the returned record keeps its own.
            const std::size_t shape = RememberShape(
                body.info.objectId, Shape{body.memberTypes, body.memberTypes.size(), true});
            body.values = ReadValues(shapes_[shape], depth);
            return body;
        }
        case RecordType::SystemClassWithMembersAndTypes: {
            SystemClassWithMembersAndTypes body;
            body.info = ReadClassInfo();
            body.memberTypes = ReadMemberTypes(body.info.memberNames.size());
            const std::size_t shape = RememberShape(
                body.info.objectId, Shape{body.memberTypes, body.memberTypes.size(), true});
            body.values = ReadValues(shapes_[shape], depth);
            return body;
        }
        case RecordType::ClassWithMembers: {
            ClassWithMembers body;
            body.info = ReadClassInfo();
            const std::size_t libraryAt = in_.Offset();
            body.libraryId = in_.Int32("a library id");
            RequireLibrary(body.libraryId, libraryAt);
            // This record gives member names but no types, so the shape holds just the number of
            // members and each value is read as a full record.
            const std::size_t shape =
                RememberShape(body.info.objectId, Shape{{}, body.info.memberNames.size(), false});
            body.values = ReadValues(shapes_[shape], depth);
            return body;
        }
        case RecordType::SystemClassWithMembers: {
            SystemClassWithMembers body;
            body.info = ReadClassInfo();
            const std::size_t shape =
                RememberShape(body.info.objectId, Shape{{}, body.info.memberNames.size(), false});
            body.values = ReadValues(shapes_[shape], depth);
            return body;
        }
        case RecordType::ClassWithId: {
            ClassWithId body;
            const std::size_t idAt = in_.Offset();
            body.objectId = in_.Int32("an object id");
            const std::size_t metadataAt = in_.Offset();
            body.metadataId = in_.Int32("a metadata id");
            // Looked up before the new id is registered, so an object cannot name itself as the
            // source of its shape.
            const auto shape = shapeOf_.find(body.metadataId);
            if (shape == shapeOf_.end()) {
                ByteReader::Fail(metadataAt, "the id of an earlier class record (no class " +
                                                 std::string("record before has id ") +
                                                 Number(body.metadataId) + ")");
            }
            Define(body.objectId, idAt);
            const std::size_t index = shape->second;
            // The new id leads to the same shape, so later records may name this object as well.
            // If class record 5 has a shape, object 8 can name 5 and object 9 can then name 8, and
            // all three share one index.
            shapeOf_.emplace(body.objectId, index);
            body.values = ReadValues(shapes_[index], depth);
            return body;
        }
        case RecordType::BinaryObjectString: {
            BinaryObjectString body;
            const std::size_t idAt = in_.Offset();
            body.objectId = in_.Int32("an object id");
            Define(body.objectId, idAt);
            body.value = in_.String("a string");
            return body;
        }
        case RecordType::BinaryArray: {
            BinaryArray body;
            const std::size_t idAt = in_.Offset();
            body.objectId = in_.Int32("an object id");
            Define(body.objectId, idAt);
            const std::size_t kindAt = in_.Offset();
            const std::uint8_t kind = in_.Byte("a BinaryArrayTypeEnum");
            // The range is checked on the raw byte, before the cast, so the enum does not hold a
            // value outside its list.
            if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
                ByteReader::Fail(kindAt,
                                 "a BinaryArrayTypeEnum (0 to 5, not " + Number(kind) + ")");
            }
            body.arrayType = static_cast<BinaryArrayType>(kind);
            const std::size_t rankAt = in_.Offset();
            const std::int32_t rank = in_.Int32("an array rank");
            if (rank < 1 || rank > 32) {
                ByteReader::Fail(rankAt,
                                 "an array rank from 1 to 32 (it says " + Number(rank) + ")");
            }
            // The number of slots is the product of the lengths: 3 by 4 gives 12, and a length of
            // zero gives none. Testing after each factor keeps the product below 2^31, so the next
            // multiplication by a 32-bit length cannot overflow 64 bits.
            std::int64_t slots = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                const std::size_t lengthAt = in_.Offset();
                const std::int32_t length = in_.Int32("an array length");
                if (length < 0) {
                    ByteReader::Fail(lengthAt, "an array length that is not negative (it says " +
                                                   Number(length) + ")");
                }
                slots *= length;
                if (slots > INT32_MAX) {
                    ByteReader::Fail(lengthAt, "an array of fewer than 2^31 elements");
                }
                body.lengths.push_back(length);
            }
            // Just these three kinds store lower bounds, one per dimension after all the lengths.
            // They are kept in the record and do not change the number of slots.
            if (body.arrayType == BinaryArrayType::SingleOffset ||
                body.arrayType == BinaryArrayType::JaggedOffset ||
                body.arrayType == BinaryArrayType::RectangularOffset) {
                for (std::int32_t i = 0; i < rank; ++i) {
                    body.lowerBounds.push_back(in_.Int32("an array lower bound"));
                }
            }
            const std::size_t elementAt = in_.Offset();
            const std::uint8_t elementType = in_.Byte("the element's BinaryTypeEnum");
            if (elementType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                ByteReader::Fail(elementAt,
                                 "a BinaryTypeEnum (0 to 7, not " + Number(elementType) + ")");
            }
            body.elementType = ReadAdditionalInfo(static_cast<BinaryType>(elementType));
            // Primitive elements follow as bare values without record headers, so their least size
            // is known and the count can be checked before memory is reserved. The error points at
            // the rank, as the product has no single place in the file.
            if (body.elementType.binaryType == BinaryType::Primitive) {
                const PrimitiveType primitive = body.elementType.primitiveType;
                in_.RequireRoom(slots, MinimumSize(primitive), "array elements", rankAt);
                body.elements.reserve(static_cast<std::size_t>(slots));
                for (std::int64_t i = 0; i < slots; ++i) {
                    const std::size_t at = in_.Offset();
                    body.elements.emplace_back(ReadPrimitive(primitive), at);
                }
            } else {
                body.elements = ReadElements(slots, body.elementType.binaryType, depth);
            }
            return body;
        }
        case RecordType::ArraySinglePrimitive: {
            ArraySinglePrimitive body;
            const std::size_t idAt = in_.Offset();
            body.objectId = in_.Int32("an object id");
            Define(body.objectId, idAt);
            const std::size_t lengthAt = in_.Offset();
            const std::int32_t length = in_.Int32("an array length");
            body.primitiveType = ReadPrimitiveType("the array's PrimitiveTypeEnum");
            // The length stands before the type in the file, so the check waits until the type
            // gives the element size. It also refuses a negative length, which the cast in the
            // next step would turn into a huge one.
            in_.RequireRoom(length, MinimumSize(body.primitiveType), "array elements", lengthAt);
            body.values.reserve(static_cast<std::size_t>(length));
            for (std::int32_t i = 0; i < length; ++i) {
                body.values.push_back(ReadPrimitive(body.primitiveType));
            }
            return body;
        }
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            const std::size_t idAt = in_.Offset();
            const std::int32_t objectId = in_.Int32("an object id");
            Define(objectId, idAt);
            const std::size_t lengthAt = in_.Offset();
            const std::int32_t length = in_.Int32("an array length");
            // ReadElements relies on this check: a negative count would pass its comparison with
            // the bytes left and become an enormous reservation.
            if (length < 0) {
                ByteReader::Fail(lengthAt, "an array length that is not negative (it says " +
                                               Number(length) + ")");
            }
            if (type == RecordType::ArraySingleObject) {
                // The length is stored beside the elements because the two can differ. An array of
                // 10 slots holding one object and a run of 9 nulls has length 10 but two elements.
                return ArraySingleObject{objectId, length,
                                         ReadElements(length, BinaryType::Object, depth)};
            }
            return ArraySingleString{objectId, length,
                                     ReadElements(length, BinaryType::String, depth)};
        }
        case RecordType::MemberPrimitiveTyped: {
            const PrimitiveType primitive = ReadPrimitiveType("a PrimitiveTypeEnum");
            return MemberPrimitiveTyped{ReadPrimitive(primitive)};
        }
        case RecordType::MemberReference: {
            const std::size_t at = in_.Offset();
            const std::int32_t id = in_.Int32("a referenced id");
            // Noted with its offset for CheckReferences, as the target may not have been read yet.
            references_.emplace_back(id, at);
            return MemberReference{id};
        }
        case RecordType::ObjectNull:
            return ObjectNull{};
        // The counts of both kinds of null run are taken as they are; ReadElements compares them
        // with the slots left.
        case RecordType::ObjectNullMultiple:
            return ObjectNullMultiple{in_.Int32("a null count")};
        case RecordType::ObjectNullMultiple256:
            return ObjectNullMultiple256{in_.Byte("a null count")};
        case RecordType::MessageEnd:
            return MessageEnd{};
        default:
            break;
    }
    (void)place;
    // CheckAllowed lets no type through that lacks a case above. Fail does not return, so no value
    // is needed after it.
    ByteReader::Fail(offset, "a record of an object graph (got record type " +
                                 Number(static_cast<std::uint8_t>(type)) + ")");
}

BinaryLibrary RecordReader::ReadLibrary() {
    // ReadRecord only peeked at the type byte, so it is consumed here.
    in_.Byte("a BinaryLibrary record");
    const std::size_t idAt = in_.Offset();
    BinaryLibrary library;
    library.libraryId = in_.Int32("a library id");
    // Library ids live in a set apart from the object ids, so a library and an object may carry
    // the same number.
    if (!libraries_.insert(library.libraryId).second) {
        ByteReader::Fail(idAt, "a library id not used before (" + Number(library.libraryId) +
                                   " is defined twice)");
    }
    library.name = in_.String("a library name");
    return library;
}

ClassInfo RecordReader::ReadClassInfo() {
    ClassInfo info;
    const std::size_t idAt = in_.Offset();
    info.objectId = in_.Int32("an object id");
    Define(info.objectId, idAt);
    info.name = in_.String("a class name");
    const std::size_t countAt = in_.Offset();
    const std::int32_t count = in_.Int32("a member count");
    // Each name takes at least its length byte, so a count above the bytes left cannot be true. A
    // negative count is refused here too, before the cast to an unsigned size.
    in_.RequireRoom(count, 1, "members", countAt);
    info.memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        info.memberNames.push_back(in_.String("a member name"));
    }
    return info;
}

std::vector<MemberType> RecordReader::ReadMemberTypes(std::size_t count) {
    in_.RequireRoom(static_cast<std::int64_t>(count), 1, "member types", in_.Offset());
    std::vector<MemberType> types(count);
    // The file lists the type bytes of all members first and their additional information
    // afterwards, hence two passes. For a primitive, a string and another primitive, three type
    // bytes come first, then one primitive type each for the first and third.
    for (MemberType& type : types) {
        const std::size_t at = in_.Offset();
        const std::uint8_t kind = in_.Byte("a member's BinaryTypeEnum");
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            ByteReader::Fail(at, "a BinaryTypeEnum (0 to 7, not " + Number(kind) + ")");
        }
        type.binaryType = static_cast<BinaryType>(kind);
    }
    for (MemberType& type : types) {
        type = ReadAdditionalInfo(type.binaryType);
    }
    return types;
}

MemberType RecordReader::ReadAdditionalInfo(BinaryType type) {
    MemberType member;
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
        // Strings, plain objects and arrays of either carry no further information, so nothing is
        // read for them.
        default:
            break;
    }
    return member;
}

PrimitiveType RecordReader::ReadPrimitiveType(std::string_view what) {
    const std::size_t at = in_.Offset();
    const std::uint8_t type = in_.Byte(what);
    // Code 4 is a gap in the numbering, and codes above UInt64 do not stand for values that can be
    // stored bare.
    if (type < 1 || type == 4 || type > static_cast<std::uint8_t>(PrimitiveType::UInt64)) {
        ByteReader::Fail(
            at, std::string(what) + " of a value type (1 to 16 but 4, not " + Number(type) + ")");
    }
    return static_cast<PrimitiveType>(type);
}

// Fixed-width values stay as raw bits, with neither sign nor floating point applied: an Int32 of
// -1 gives bits 0xffffffff with the upper half zero. A Char is stored as its code point and a
// Decimal as text.
PrimitiveValue RecordReader::ReadPrimitive(PrimitiveType type) {
    PrimitiveValue value;
    value.type = type;
    if (type == PrimitiveType::Char) {
        value.bits = in_.Char("a Char");
    } else if (type == PrimitiveType::Decimal) {
        value.text = in_.String("a Decimal");
    } else {
        value.bits = in_.Fixed(FixedWidth(type), "a primitive value");
    }
    return value;
}

// Reads one value per member, in the order of the shape. Members typed as primitives are bare
// values; everything else is a nested record.
std::vector<Value> RecordReader::ReadValues(const Shape& shape, int depth) {
    std::vector<Value> values;
    values.reserve(shape.memberCount);
    for (std::size_t i = 0; i < shape.memberCount; ++i) {
        // Taken before ReadRecord, so this offset includes any library records in front, while the
        // record's own offset lies behind them.
        const std::size_t at = in_.Offset();
        if (shape.typed && shape.memberTypes[i].binaryType == BinaryType::Primitive) {
            values.emplace_back(ReadPrimitive(shape.memberTypes[i].primitiveType), at);
        } else {
            const BinaryType type =
                shape.typed ? shape.memberTypes[i].binaryType : BinaryType::Object;
            Record record = ReadRecord(Place{type, false, false}, depth + 1);
            values.emplace_back(std::make_unique<Record>(std::move(record)), at);
        }
    }
    return values;
}

// Fills the slots of an array whose elements are records. Unlike the primitive arrays it cannot
// demand one byte per slot up front, since a short null run may cover a great many slots.
std::vector<Value> RecordReader::ReadElements(std::int64_t slots, BinaryType elementType,
                                              int depth) {
    // One record fills at least one slot and takes at least one byte, so the loop ends within
    // the file; reserve no more than the file could hold.
    std::vector<Value> elements;
    elements.reserve(static_cast<std::size_t>(
        slots < static_cast<std::int64_t>(in_.Remaining()) ? slots : in_.Remaining()));
    std::int64_t filled = 0;
    while (filled < slots) {
        const std::size_t at = in_.Offset();
        Record record = ReadRecord(Place{elementType, false, true}, depth + 1);
        std::int64_t covers = 1;
        if (const auto* run = std::get_if<ObjectNullMultiple>(&record.body)) {
            covers = run->nullCount;
        } else if (const auto* shortRun = std::get_if<ObjectNullMultiple256>(&record.body)) {
            covers = shortRun->nullCount;
        }
        // A count of zero or less would keep the loop from advancing, and one too large would run
        // past the array: with 7 of 10 slots filled, a run of 4 fails because 3 are left. An
        // ordinary record covers 1 and passes.
        if (covers < 1 || covers > slots - filled) {
            // The count follows the one type byte of the record, hence the offset plus one.
            ByteReader::Fail(record.offset + 1, "a null count from 1 to the " +
                                                    Number(slots - filled) +
                                                    " slots left (it says " + Number(covers) + ")");
        }
        filled += covers;
        elements.emplace_back(std::make_unique<Record>(std::move(record)), at);
    }
    return elements;
}

// Returns an index that ClassWithId records can share. ReadValues holds a reference to a shape
// while nested records add more, so shapes_ must be a container that leaves its elements in place
// when it grows at the end.
std::size_t RecordReader::RememberShape(std::int32_t objectId, Shape shape) {
    shapes_.push_back(std::move(shape));
    shapeOf_.emplace(objectId, shapes_.size() - 1);
    return shapes_.size() - 1;
}

// Registers an id for the whole file, whatever kind of object carries it. The offset is stored
// with it so that a duplicate can name the place of the first definition.
void RecordReader::Define(std::int32_t objectId, std::size_t offset) {
    if (objectId == 0) {
        ByteReader::Fail(offset, "a non-zero object id");
    }
    const auto [where, inserted] = defined_.emplace(objectId, offset);
    if (!inserted) {
        ByteReader::Fail(offset, "an object id not used before (" + Number(objectId) +
                                     " is already defined at byte " +
                                     Number(static_cast<std::int64_t>(where->second)) + ")");
    }
}

// Looks only at the libraries read so far, so a library must be defined before the first record
// that uses it.
void RecordReader::RequireLibrary(std::int32_t libraryId, std::size_t offset) const {
    if (!libraries_.contains(libraryId)) {
        ByteReader::Fail(offset, "the id of an earlier BinaryLibrary record (no library has id " +
                                     Number(libraryId) + ")");
    }
}

}  // namespace cauldron::nrbf
