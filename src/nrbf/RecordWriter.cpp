/*
 * Turns records into stream bytes by walking their tree. Write sends the records in order through
 * one writer; WriteRecord puts a record's libraries before its body, WriteBody emits the type byte
 * and then the fields of that type, and WriteValues returns to WriteRecord for nested records.
 * Everything is appended to the shared out_, so the order of calls is the order of bytes, and
 * moving a call changes the format.
 */
#include "nrbf/RecordWriter.h"

#include <type_traits>

namespace cauldron::nrbf {

namespace {

// Maps a body type to its record number at compile time. The last return serves MessageEnd but
// would also take a type not listed, so a new kind of body needs its own line here as well as a
// branch in WriteBody.
template <class T>
constexpr RecordType TypeOf() {
    if constexpr (std::is_same_v<T, SerializationHeader>)
        return RecordType::SerializedStreamHeader;
    if constexpr (std::is_same_v<T, ClassWithMembersAndTypes>)
        return RecordType::ClassWithMembersAndTypes;
    if constexpr (std::is_same_v<T, SystemClassWithMembersAndTypes>)
        return RecordType::SystemClassWithMembersAndTypes;
    if constexpr (std::is_same_v<T, ClassWithMembers>)
        return RecordType::ClassWithMembers;
    if constexpr (std::is_same_v<T, SystemClassWithMembers>)
        return RecordType::SystemClassWithMembers;
    if constexpr (std::is_same_v<T, ClassWithId>)
        return RecordType::ClassWithId;
    if constexpr (std::is_same_v<T, BinaryObjectString>)
        return RecordType::BinaryObjectString;
    if constexpr (std::is_same_v<T, BinaryArray>)
        return RecordType::BinaryArray;
    if constexpr (std::is_same_v<T, ArraySinglePrimitive>)
        return RecordType::ArraySinglePrimitive;
    if constexpr (std::is_same_v<T, ArraySingleObject>)
        return RecordType::ArraySingleObject;
    if constexpr (std::is_same_v<T, ArraySingleString>)
        return RecordType::ArraySingleString;
    if constexpr (std::is_same_v<T, MemberPrimitiveTyped>)
        return RecordType::MemberPrimitiveTyped;
    if constexpr (std::is_same_v<T, MemberReference>)
        return RecordType::MemberReference;
    if constexpr (std::is_same_v<T, ObjectNull>)
        return RecordType::ObjectNull;
    if constexpr (std::is_same_v<T, ObjectNullMultiple>)
        return RecordType::ObjectNullMultiple;
    if constexpr (std::is_same_v<T, ObjectNullMultiple256>)
        return RecordType::ObjectNullMultiple256;
    return RecordType::MessageEnd;
}

}  // namespace

std::vector<std::uint8_t> RecordWriter::Write(std::span<const Record> records) {
    RecordWriter writer;
    for (const Record& record : records) {
        writer.WriteRecord(record);
    }
    return writer.out_.Take();
}

void RecordWriter::WriteRecord(const Record& record) {
    // Libraries go directly before the record they are kept with. For a nested record that is in
    // the middle of its parent's values.
    for (const BinaryLibrary& library : record.libraries) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        out_.Int32(library.libraryId);
        out_.String(library.name);
    }
    WriteBody(record.body);
}

void RecordWriter::WriteBody(const RecordBody& body) {
    std::visit(
        [this](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            // ObjectNull and MessageEnd match no branch below, so this byte is all that is written
            // for them.
            out_.Byte(static_cast<std::uint8_t>(TypeOf<T>()));
            if constexpr (std::is_same_v<T, SerializationHeader>) {
                out_.Int32(r.rootId);
                out_.Int32(r.headerId);
                out_.Int32(r.majorVersion);
                out_.Int32(r.minorVersion);
            } else if constexpr (std::is_same_v<T, ClassWithMembersAndTypes>) {
                WriteClassInfo(r.info);
                WriteMemberTypes(r.memberTypes);
                // The library id stands after the whole block of member types and before the first
                // value.
                out_.Int32(r.libraryId);
                WriteValues(r.values);
            } else if constexpr (std::is_same_v<T, SystemClassWithMembersAndTypes>) {
                WriteClassInfo(r.info);
                WriteMemberTypes(r.memberTypes);
                WriteValues(r.values);
            } else if constexpr (std::is_same_v<T, ClassWithMembers>) {
                WriteClassInfo(r.info);
                out_.Int32(r.libraryId);
                WriteValues(r.values);
            } else if constexpr (std::is_same_v<T, SystemClassWithMembers>) {
                WriteClassInfo(r.info);
                WriteValues(r.values);
            } else if constexpr (std::is_same_v<T, ClassWithId>) {
                // No names or types follow: metadataId refers to the class record that gave them,
                // and the values must be in that record's member order.
                out_.Int32(r.objectId);
                out_.Int32(r.metadataId);
                WriteValues(r.values);
            } else if constexpr (std::is_same_v<T, BinaryObjectString>) {
                out_.Int32(r.objectId);
                out_.String(r.value);
            } else if constexpr (std::is_same_v<T, BinaryArray>) {
                out_.Int32(r.objectId);
                out_.Byte(static_cast<std::uint8_t>(r.arrayType));
                // The rank is the number of lengths, and the lower bounds get no count of their
                // own. Lengths 3 and 4 with bounds 1 and 0 are written as 2, 3, 4, 1, 0. A kind
                // without lower bounds needs an empty list, or its bounds would be read as the
                // element type.
                out_.Int32(static_cast<std::int32_t>(r.lengths.size()));
                for (std::int32_t length : r.lengths) {
                    out_.Int32(length);
                }
                for (std::int32_t bound : r.lowerBounds) {
                    out_.Int32(bound);
                }
                out_.Byte(static_cast<std::uint8_t>(r.elementType.binaryType));
                WriteAdditionalInfo(r.elementType);
                WriteValues(r.elements);
            } else if constexpr (std::is_same_v<T, ArraySinglePrimitive>) {
                out_.Int32(r.objectId);
                out_.Int32(static_cast<std::int32_t>(r.values.size()));
                out_.Byte(static_cast<std::uint8_t>(r.primitiveType));
                // The type is written once for the array, yet WritePrimitive goes by the type in
                // each value, so the values must agree with primitiveType for the bytes to be
                // readable.
                for (const PrimitiveValue& value : r.values) {
                    WritePrimitive(value);
                }
            } else if constexpr (std::is_same_v<T, ArraySingleObject> ||
                                 std::is_same_v<T, ArraySingleString>) {
                out_.Int32(r.objectId);
                // The length is the stored field, not elements.size(), since a null run counts as
                // one element: ten slots can be one string and a run of nine.
                out_.Int32(r.length);
                WriteValues(r.elements);
            } else if constexpr (std::is_same_v<T, MemberPrimitiveTyped>) {
                // The value brings its own type byte here because no member or element type in the
                // stream announces it.
                out_.Byte(static_cast<std::uint8_t>(r.value.type));
                WritePrimitive(r.value);
            } else if constexpr (std::is_same_v<T, MemberReference>) {
                out_.Int32(r.idRef);
            } else if constexpr (std::is_same_v<T, ObjectNullMultiple>) {
                out_.Int32(r.nullCount);
            } else if constexpr (std::is_same_v<T, ObjectNullMultiple256>) {
                // One byte, where ObjectNullMultiple takes four, so a run of this kind covers at
                // most 255 slots.
                out_.Byte(r.nullCount);
            }
        },
        body);
}

// The count of names is also the number of type bytes and additional infos a reader expects in a
// typed record; those lists carry no count, so memberTypes must be as long as memberNames.
void RecordWriter::WriteClassInfo(const ClassInfo& info) {
    out_.Int32(info.objectId);
    out_.String(info.name);
    out_.Int32(static_cast<std::int32_t>(info.memberNames.size()));
    for (const std::string& name : info.memberNames) {
        out_.String(name);
    }
}

// Two passes, because the type bytes stand together ahead of the additional info. Members typed
// Primitive, String and Class give three type bytes, then a primitive type byte, nothing for the
// String, and a class name with its library id. A single loop would interleave them.
void RecordWriter::WriteMemberTypes(const std::vector<MemberType>& types) {
    for (const MemberType& type : types) {
        out_.Byte(static_cast<std::uint8_t>(type.binaryType));
    }
    for (const MemberType& type : types) {
        WriteAdditionalInfo(type);
    }
}

// What follows depends on binaryType alone, so a reader can tell from the type byte what to
// expect. A system class has a name but no library id.
void RecordWriter::WriteAdditionalInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out_.Byte(static_cast<std::uint8_t>(type.primitiveType));
            break;
        case BinaryType::SystemClass:
            out_.String(type.className);
            break;
        case BinaryType::Class:
            out_.String(type.className);
            out_.Int32(type.libraryId);
            break;
        // String, Object, ObjectArray and StringArray say everything with their type byte.
        default:
            break;
    }
}

// Char and Decimal vary in length, so neither can go through Fixed. A Decimal is written from its
// text and its bits are ignored, which suits the 0 that TreeBuilder stores there.
void RecordWriter::WritePrimitive(const PrimitiveValue& value) {
    if (value.type == PrimitiveType::Char) {
        out_.Char(static_cast<char32_t>(value.bits));
    } else if (value.type == PrimitiveType::Decimal) {
        out_.String(value.text);
    } else {
        out_.Fixed(value.bits, PrimitiveWidth(value.type));
    }
}

// Primitives go out without a type, which the reader takes from the declared member or element
// type. Nested records are written in full at their place, so the recursion goes as deep as the
// records nest.
void RecordWriter::WriteValues(const std::vector<Value>& values) {
    for (const Value& value : values) {
        if (const PrimitiveValue* primitive = value.Primitive()) {
            WritePrimitive(*primitive);
        } else if (const Record* nested = value.Nested()) {
            WriteRecord(*nested);
        }
    }
}

}  // namespace cauldron::nrbf
