#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace cauldron::nrbf {

// The first byte of every record in a stream; the numbers are fixed by the file format.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member or an array element is typed; decides whether its value is raw bytes or a record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The primitive types; 4 is unused, and Null and String never describe raw values.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The bytes a raw value of the type takes (the fewest, for Decimal's text and the one-byte
// kinds): the writer's width, and the reader's bound on counts before it reserves room.
std::size_t PrimitiveWidth(PrimitiveType type);

// The shapes a BinaryArray can take.
enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// One primitive value as the file holds it. Integers, booleans, floating-point numbers (their bit
// pattern) and characters (their code point) live in `bits`, zero-extended from their width, so
// that a value read and written again keeps every byte; a Decimal keeps its text form in `text`.
struct PrimitiveValue {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string text;

    static PrimitiveValue Int32(std::int32_t value);
    static PrimitiveValue Boolean(bool value);
    std::int32_t AsInt32() const;
    bool AsBoolean() const;
};

// The type of one class member or of an array's elements, with the extra information its kind
// carries: a primitive type, a system class name, or a class name and the library it lives in.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;
    std::string className;
    std::int32_t libraryId = 0;

    static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, 0}; }
};

// The identity of a class record: its object id, type name and member names in order.
struct ClassInfo {
    std::int32_t objectId = 0;
    std::string name;
    std::vector<std::string> memberNames;
};

struct Record;

// One member value or array slot: raw bytes for a primitive-typed member, otherwise the record
// written in its place. The offset says where it starts in the file, for error messages.
struct Value {
    std::variant<PrimitiveValue, std::unique_ptr<Record>> content;
    std::size_t offset = 0;

    // Constructors rather than an aggregate: clang 14 (the web build's) cannot emplace aggregates.
    Value() = default;
    Value(PrimitiveValue primitive, std::size_t at) : content(std::move(primitive)), offset(at) {}
    Value(std::unique_ptr<Record> record, std::size_t at)
        : content(std::move(record)), offset(at) {}

    static Value Raw(PrimitiveValue primitive);
    static Value Of(Record record);
    const PrimitiveValue* Primitive() const { return std::get_if<PrimitiveValue>(&content); }
    const Record* Nested() const;
};

// The stream's opening record: which object is the root, and the format version.
struct SerializationHeader {
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::int32_t majorVersion = 1;
    std::int32_t minorVersion = 0;
};

// Names an assembly once, so that class records can point at it by id.
struct BinaryLibrary {
    std::int32_t libraryId = 0;
    std::string name;
};

// A class of a user library with member names and types, followed by its member values.
struct ClassWithMembersAndTypes {
    ClassInfo info;
    std::vector<MemberType> memberTypes;
    std::int32_t libraryId = 0;
    std::vector<Value> values;
};

// A class of the core library with member names and types, followed by its member values.
struct SystemClassWithMembersAndTypes {
    ClassInfo info;
    std::vector<MemberType> memberTypes;
    std::vector<Value> values;
};

// A class of a user library with member names only: every value is a record.
struct ClassWithMembers {
    ClassInfo info;
    std::int32_t libraryId = 0;
    std::vector<Value> values;
};

// A class of the core library with member names only: every value is a record.
struct SystemClassWithMembers {
    ClassInfo info;
    std::vector<Value> values;
};

// An object that reuses the member names and types of an earlier class record.
struct ClassWithId {
    std::int32_t objectId = 0;
    std::int32_t metadataId = 0;
    std::vector<Value> values;
};

// A string object, which later records may share by reference.
struct BinaryObjectString {
    std::int32_t objectId = 0;
    std::string value;
};

// The general array: any rank, optional lower bounds, typed elements. Primitive elements are raw
// values; any other element is a record, where one null-multiple record covers several slots.
struct BinaryArray {
    std::int32_t objectId = 0;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    MemberType elementType;
    std::vector<Value> elements;
};

// A one-dimensional array of primitive values; its length is the number of values.
struct ArraySinglePrimitive {
    std::int32_t objectId = 0;
    PrimitiveType primitiveType = PrimitiveType::Int32;
    std::vector<PrimitiveValue> values;
};

// A one-dimensional array of objects: `length` slots filled by `elements` (null runs in one
// record).
struct ArraySingleObject {
    std::int32_t objectId = 0;
    std::int32_t length = 0;
    std::vector<Value> elements;
};

// A one-dimensional array of strings, laid out as ArraySingleObject.
struct ArraySingleString {
    std::int32_t objectId = 0;
    std::int32_t length = 0;
    std::vector<Value> elements;
};

// A primitive value written where an object was expected, with its type.
struct MemberPrimitiveTyped {
    PrimitiveValue value;
};

// Points at the object with the given id, defined before or after this record.
struct MemberReference {
    std::int32_t idRef = 0;
};

// A null object.
struct ObjectNull {};

// A run of null array slots, counted by a 32-bit number.
struct ObjectNullMultiple {
    std::int32_t nullCount = 0;
};

// A run of null array slots, counted by one byte.
struct ObjectNullMultiple256 {
    std::uint8_t nullCount = 0;
};

// Closes the stream.
struct MessageEnd {};

// The content of one record; the alternative decides the record type byte.
using RecordBody =
    std::variant<SerializationHeader, ClassWithMembersAndTypes, SystemClassWithMembersAndTypes,
                 ClassWithMembers, SystemClassWithMembers, ClassWithId, BinaryObjectString,
                 BinaryArray, ArraySinglePrimitive, ArraySingleObject, ArraySingleString,
                 MemberPrimitiveTyped, MemberReference, ObjectNull, ObjectNullMultiple,
                 ObjectNullMultiple256, MessageEnd>;

// One record of a stream, with the library records written just before it. Libraries are kept
// with the record that follows them because writers may place them anywhere, also between the
// member values of a class, and a round trip must put them back in the same place.
struct Record {
    std::vector<BinaryLibrary> libraries;
    RecordBody body;
    std::size_t offset = 0;

    Record() = default;
    explicit Record(RecordBody content) : body(std::move(content)) {}
};

inline const Record* Value::Nested() const {
    const auto* nested = std::get_if<std::unique_ptr<Record>>(&content);
    return nested != nullptr ? nested->get() : nullptr;
}

}  // namespace cauldron::nrbf
