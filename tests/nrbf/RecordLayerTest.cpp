/*
 * Tests the record layer by sending streams through the reader, built either from Record values or
 * byte by byte with Assembler. Accepted streams are written back and compared with the input
 * bytes; refused ones are checked for the error's offset and a piece of its text. EveryKind
 * supplies the one large stream, whose records refer to each other by id, so its ids, lengths and
 * member order have to change together with the assertions that index into it. Other tests cover
 * nesting depth, ids at the edges of 32 bits, the memory the table takes and the size limit.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include "nrbf/NrbfTestSupport.h"

namespace cauldron::nrbf {
namespace {

using testing::Assembler;
using testing::Bytes;

// Value::Of holds a whole record, written with its record type in front. Value::Raw is for members
// and elements of a declared primitive type, where the bare value is enough because the class or
// array already names the type.
Value Nested(RecordBody body) {
    return Value::Of(Record(std::move(body)));
}

// One stream with every record kind and every primitive type the reader knows, placed where a
// writer may put them: libraries between member values, records inline and by reference in
// both directions, null runs of both sizes.
std::vector<Record> EveryKind() {
    // The round-trip test relies on positions in this vector: header 0, root 1, Late 2, objects 3,
    // strings 4, Int16 array 5, matrix 6, plain 7, jagged 8, MessageEnd 9.
    std::vector<Record> records;
    records.emplace_back(SerializationHeader{1, -1, 1, 0});

    ClassWithMembersAndTypes root;
    root.info = ClassInfo{1, "Root", {}};
    root.libraryId = 2;
    // Only Decimal uses the text field. The others keep their bit pattern zero-extended in an
    // unsigned field, so Int16 0x8001 stands for -32767 and Single 0x3fc00000 for 1.5. These
    // fifteen become members 0 to 14 of the root.
    const std::vector<PrimitiveValue> primitives = {
        {PrimitiveType::Boolean, 1, {}},
        {PrimitiveType::Byte, 0xfe, {}},
        {PrimitiveType::Char, 0x20ac, {}},
        {PrimitiveType::Decimal, 0, "-12.50"},
        {PrimitiveType::Double, 0x400921fb54442d18, {}},
        {PrimitiveType::Int16, 0x8001, {}},
        {PrimitiveType::Int32, 0x80000000, {}},
        {PrimitiveType::Int64, 0x8000000000000001, {}},
        {PrimitiveType::SByte, 0x80, {}},
        {PrimitiveType::Single, 0x3fc00000, {}},
        {PrimitiveType::TimeSpan, 600000000, {}},
        {PrimitiveType::DateTime, 0x48d4c5f6a6b4c000, {}},
        {PrimitiveType::UInt16, 0xffff, {}},
        {PrimitiveType::UInt32, 0xffffffff, {}},
        {PrimitiveType::UInt64, 0xffffffffffffffff, {}},
    };
    for (const PrimitiveValue& value : primitives) {
        root.info.memberNames.push_back("p" + std::to_string(static_cast<int>(value.type)));
        root.memberTypes.push_back(MemberType::Primitive(value.type));
        root.values.push_back(Value::Raw(value));
    }
    // Appends one member to the three parallel vectors. Entry i of names, types and values
    // describes the same member, so a push missing from one of them would shift the members after
    // it.
    const auto add = [&](std::string name, MemberType type, Value value) {
        root.info.memberNames.push_back(std::move(name));
        root.memberTypes.push_back(std::move(type));
        root.values.push_back(std::move(value));
    };
    // Member 15, which defines id 3 in place for two later references. Its last two bytes are one
    // character, so the length in front of the text counts five bytes for four characters.
    add("text", MemberType::String(), Nested(BinaryObjectString{3, "caf\xc3\xa9"}));
    add("nothing", MemberType::String(), Nested(ObjectNull{}));
    // A member typed Object says nothing about its value, so the Int32 travels as a record that
    // names its own primitive type.
    add("boxed", MemberType{BinaryType::Object, {}, {}, 0},
        Nested(MemberPrimitiveTyped{PrimitiveValue::Int32(-7)}));
    SystemClassWithMembersAndTypes inlineSystem;
    inlineSystem.info = ClassInfo{-4, "System.Thing", {"shared"}};
    inlineSystem.memberTypes = {MemberType::String()};
    inlineSystem.values.push_back(Nested(MemberReference{3}));
    add("system", MemberType{BinaryType::SystemClass, {}, "System.Thing", 0},
        Nested(std::move(inlineSystem)));
    // Ids 5 to 8 are defined by top-level records behind the root, so these four references point
    // forward and can be resolved only after more of the stream has been read.
    add("later", MemberType{BinaryType::Class, {}, "Late", 2}, Nested(MemberReference{5}));
    add("objects", MemberType{BinaryType::ObjectArray, {}, {}, 0}, Nested(MemberReference{6}));
    add("strings", MemberType{BinaryType::StringArray, {}, {}, 0}, Nested(MemberReference{7}));
    add("numbers", MemberType{BinaryType::PrimitiveArray, PrimitiveType::Int16, {}, 0},
        Nested(MemberReference{8}));
    // An untyped class from a library declared right in front of it, between member values.
    ClassWithMembers untyped;
    untyped.info = ClassInfo{9, "Untyped", {"a", "b"}};
    untyped.libraryId = 10;
    // ClassWithMembers carries no member types, so the flag cannot be stored raw and needs a
    // record that states its type.
    untyped.values.push_back(Nested(MemberPrimitiveTyped{PrimitiveValue::Boolean(true)}));
    untyped.values.push_back(Nested(ObjectNull{}));
    Record untypedRecord{std::move(untyped)};
    // A library belongs to the record it is written in front of, here the nested one and not the
    // root. Id 10 has to be declared before the class record that uses it.
    untypedRecord.libraries.push_back(BinaryLibrary{10, "Other, Version=1.0.0.0"});
    add("untyped", MemberType{BinaryType::Object, {}, {}, 0}, Value::Of(std::move(untypedRecord)));
    add("matrix", MemberType{BinaryType::Object, {}, {}, 0}, Nested(MemberReference{11}));

    Record rootRecord{std::move(root)};
    rootRecord.libraries.push_back(BinaryLibrary{2, "Game, Version=0.0.0.0"});
    records.push_back(std::move(rootRecord));

    ClassWithMembersAndTypes late;
    late.info = ClassInfo{5, "Late", {"n"}};
    late.memberTypes = {MemberType::Primitive(PrimitiveType::Int32)};
    late.libraryId = 2;
    late.values.push_back(Value::Raw(PrimitiveValue::Int32(42)));
    records.emplace_back(std::move(late));

    // Four entries fill 299 slots: one object, a run of 255 nulls, a run of 42 and a single null.
    // The declared length counts slots while the vector counts records, and 255 is the longest run
    // a one-byte count can hold.
    ArraySingleObject objects{6, 299, {}};
    // Id -12 borrows its names and types from Late, id 5, which stands earlier in the stream, so
    // it must hold exactly one raw Int32.
    ClassWithId reused{-12, 5, {}};
    reused.values.push_back(Value::Raw(PrimitiveValue::Int32(43)));
    objects.elements.push_back(Nested(std::move(reused)));
    objects.elements.push_back(Nested(ObjectNullMultiple256{255}));
    objects.elements.push_back(Nested(ObjectNullMultiple{42}));
    objects.elements.push_back(Nested(ObjectNull{}));
    records.emplace_back(std::move(objects));

    ArraySingleString strings{7, 3, {}};
    strings.elements.push_back(Nested(BinaryObjectString{13, ""}));
    strings.elements.push_back(Nested(MemberReference{3}));
    strings.elements.push_back(Nested(ObjectNull{}));
    records.emplace_back(std::move(strings));

    records.emplace_back(ArraySinglePrimitive{8,
                                              PrimitiveType::Int16,
                                              {PrimitiveValue{PrimitiveType::Int16, 1, {}},
                                               PrimitiveValue{PrimitiveType::Int16, 0xffff, {}}}});

    // The elements lie in one flat list of 2 * 3 = 6 values, so entry 5 holds 5000. The lower
    // bounds, one per dimension like the lengths, shift the indices and leave the number of
    // elements unchanged.
    BinaryArray matrix;
    matrix.objectId = 11;
    matrix.arrayType = BinaryArrayType::RectangularOffset;
    matrix.lengths = {2, 3};
    matrix.lowerBounds = {-1, 5};
    matrix.elementType = MemberType::Primitive(PrimitiveType::Int32);
    for (int i = 0; i < 6; ++i) {
        matrix.elements.push_back(Value::Raw(PrimitiveValue::Int32(i * 1000)));
    }
    records.emplace_back(std::move(matrix));

    SystemClassWithMembers plain;
    plain.info = ClassInfo{14, "System.Plain", {"x"}};
    plain.values.push_back(Nested(MemberReference{1}));
    records.emplace_back(std::move(plain));

    BinaryArray jagged;
    jagged.objectId = 15;
    jagged.arrayType = BinaryArrayType::Jagged;
    jagged.lengths = {2};
    // Each slot of the outer array takes an Int16 array of its own, given here once as a reference
    // to id 8 and once as null.
    jagged.elementType = MemberType{BinaryType::PrimitiveArray, PrimitiveType::Int16, {}, 0};
    jagged.elements.push_back(Nested(MemberReference{8}));
    jagged.elements.push_back(Nested(ObjectNull{}));
    records.emplace_back(std::move(jagged));

    records.emplace_back(MessageEnd{});
    return records;
}

// Writes the records, reads them and writes them again. A mistake shared by reader and writer
// could cancel out in the byte comparison, so single values are checked afterwards as well.
TEST(RecordLayer, EveryRecordKindSurvivesARoundTripByteForByte) {
    const Bytes bytes = testing::Written(EveryKind());
    const std::vector<Record> read = testing::Parsed(bytes);
    ASSERT_EQ(read.size(), 10u);
    EXPECT_EQ(testing::Written(read), bytes);

    const auto& root = std::get<ClassWithMembersAndTypes>(read[1].body);
    EXPECT_EQ(read[1].libraries.at(0).name, "Game, Version=0.0.0.0");
    // Positions follow the order in which EveryKind adds members: Char is 2, Decimal 3 and Int32 6
    // among the primitives, then text is 15 and untyped is 23.
    EXPECT_EQ(root.values[2].Primitive()->bits, 0x20acu);
    EXPECT_EQ(root.values[3].Primitive()->text, "-12.50");
    EXPECT_EQ(root.values[6].Primitive()->AsInt32(), INT32_MIN);
    EXPECT_EQ(std::get<BinaryObjectString>(root.values[15].Nested()->body).value, "caf\xc3\xa9");
    const Record& untyped = *root.values[23].Nested();
    EXPECT_EQ(untyped.libraries.at(0).libraryId, 10);
    // Four records and not 299 slots, because a null run stays a run after reading and is not
    // expanded.
    EXPECT_EQ(std::get<ArraySingleObject>(read[3].body).elements.size(), 4u);
    EXPECT_EQ(std::get<BinaryArray>(read[6].body).elements[5].Primitive()->AsInt32(), 5000);
}

// Streams assembled by hand from the published layout, so that the reader is checked against
// the format and not only against our own writer.
TEST(RecordLayer, ReadsHandAssembledStreams) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The null runs of 200 and 100 fill exactly the 300 slots declared. In the last stream the
    // second record names -3 as its metadata, so its one member is an Int32 too and 8 is read as
    // its value.
    const std::vector<Case> cases = {
        {"primitive array",
         Assembler().Header(5).U8(15).I32(5).I32(2).U8(8).I32(1).I32(-2).End().bytes},
        {"string array with a forward reference",
         Assembler().Header(5).U8(17).I32(5).I32(2).U8(9).I32(6).U8(10).String(6, "x").End().bytes},
        {"object array padded with null runs",
         Assembler().Header(3).U8(16).I32(3).I32(300).U8(13).U8(200).U8(14).I32(100).End().bytes},
        {"class with id reusing metadata, negative ids", Assembler()
                                                             .Header(-3)
                                                             .Library(2)
                                                             .U8(5)
                                                             .I32(-3)
                                                             .Str("C")
                                                             .I32(1)
                                                             .Str("v")
                                                             .U8(0)
                                                             .U8(8)
                                                             .I32(2)
                                                             .I32(7)
                                                             .U8(1)
                                                             .I32(-4)
                                                             .I32(-3)
                                                             .I32(8)
                                                             .End()
                                                             .bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Record> records = testing::Parsed(c.bytes);
        EXPECT_EQ(testing::Written(records), c.bytes);
    }
}

TEST(RecordLayer, RejectsMalformedStreamsWithTheOffsetAndWhatWasExpected) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t offset;
        const char* expected;
    };
    // The header takes 17 bytes, one for the record type and four for each of four integers, so
    // the next record starts at 17 and its id at 18. The offsets below count on from there: a
    // string record with a one-letter text takes 7 bytes, which puts the record after it at 24 and
    // that record's id at 25.
    const Assembler header = Assembler().Header();
    const auto after = [&](Assembler tail) {
        Bytes bytes = header.bytes;
        bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
        return bytes;
    };
    // An impossible count is reported where the count stands. The truncated string announces 5
    // bytes at offset 22 with only 1 left. The rectangular array is refused at its second length,
    // offset 31, because only there does the product reach 65536 * 65536 = 2^32. The overlong
    // string length is noticed at its fifth byte, 22 + 4 = 26.
    const std::vector<Case> cases = {
        {"empty file", {}, 0, "SerializedStreamHeader"},
        {"truncated header", Assembler().U8(0).I32(1).U8(0xff).bytes, 5, "header id"},
        {"no header", Assembler().String(1, "x").End().bytes, 0, "SerializedStreamHeader"},
        {"another format version", Assembler().U8(0).I32(1).I32(-1).I32(2).I32(0).bytes, 9,
         "version 1.0"},
        {"no MessageEnd", after(Assembler().String(1, "x")), 24, "but the file ends"},
        {"truncated string", after(Assembler().U8(6).I32(1).U8(5).U8('a')), 22,
         "within the 1 bytes left"},
        {"string length over 2^31",
         after(Assembler().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f)), 26,
         "below 2^31"},
        {"invalid UTF-8", after(Assembler().U8(6).I32(1).Str("ab\xc3(").End()), 25, "UTF-8"},
        {"overlong UTF-8", after(Assembler().U8(6).I32(1).Str("\xc0\xaf").End()), 23, "UTF-8"},
        {"unknown record type", after(Assembler().U8(0x30)), 17, "record type 48"},
        {"method call", after(Assembler().U8(21)), 17, "record type 21"},
        {"null at the top level", after(Assembler().U8(10)), 17, "top level"},
        {"member count beyond the file", after(Assembler().U8(4).I32(1).Str("C").I32(0x7fffffff)),
         24, "count of members"},
        {"negative member count", after(Assembler().U8(4).I32(1).Str("C").I32(-1)), 24,
         "not negative"},
        {"array length beyond the file", after(Assembler().U8(15).I32(1).I32(100000000).U8(8)), 22,
         "count of array elements"},
        {"null run longer than the array",
         after(Assembler().U8(16).I32(1).I32(3).U8(14).I32(4).End()), 27, "3 slots left"},
        {"huge rectangular array",
         after(Assembler().U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536).U8(0).U8(8)), 31,
         "fewer than 2^31"},
        {"bad primitive type", after(Assembler().U8(15).I32(1).I32(1).U8(4).I32(0).End()), 26,
         "PrimitiveTypeEnum"},
        {"string where a class belongs",
         after(
             Assembler().U8(4).I32(1).Str("C").I32(1).Str("m").U8(3).Str("S").String(2, "x").End()),
         33, "a class record, a reference or null"},
        {"undefined reference", after(Assembler().U8(16).I32(1).I32(1).U8(9).I32(99).End()), 27,
         "no record defines id 99"},
        {"undefined root", Assembler().Header(7).String(1, "x").End().bytes, 1, "id 7"},
        {"duplicate id", after(Assembler().String(1, "x").String(1, "y").End()), 25,
         "1 is already defined at byte 18"},
        {"zero id", after(Assembler().String(0, "x").End()), 18, "non-zero"},
        {"duplicate library", after(Assembler().Library(2).Library(2)), 27, "defined twice"},
        {"library used before it is declared",
         after(Assembler().U8(5).I32(1).Str("C").I32(0).I32(2).End()), 28, "BinaryLibrary"},
        {"metadata id of no class record", after(Assembler().String(1, "x").U8(1).I32(2).I32(1)),
         29, "earlier class record"},
        {"bytes after MessageEnd", after(Assembler().String(1, "x").End().U8(0)), 25,
         "end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RecordReader::Read(c.bytes);
        // Fatal, because std::get on the other alternative would throw. It ends the whole test, so
        // the cases further down are not tried after such a failure.
        ASSERT_TRUE(std::holds_alternative<DecodeError>(result));
        const DecodeError& error = std::get<DecodeError>(result);
        EXPECT_EQ(error.offset, c.offset) << error.Describe();
        EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Describe();
    }
}

TEST(RecordLayer, RejectsNestingDeeperThanTheLimitWithoutRecursingFurther) {
    Assembler a;
    a.Header();
    // A system class whose one Object member holds the next, far deeper than the limit.
    for (int depth = 0; depth < 10000; ++depth) {
        // Thirteen bytes a level: record type, id, class name, the count 1 and a member name. No
        // value follows, so the next class record is itself the value of m. No level is ever
        // completed and MessageEnd is absent, so the depth has to be refused before the reader
        // arrives at the end of the data.
        a.U8(2).I32(depth + 1).Str("N").I32(1).Str("m");
    }
    const auto result = RecordReader::Read(a.bytes);
    ASSERT_TRUE(std::holds_alternative<DecodeError>(result));
    EXPECT_NE(std::get<DecodeError>(result).expected.find("nested at most 64"), std::string::npos);
}

// Ids anywhere in the 32-bit range, far from the small numbers writers count with, are defined
// once, resolve, and are told apart from their neighbours.
TEST(RecordLayer, IdsFarFromTheCountersOfWritersBehaveAsNearOnes) {
    const std::int32_t far[] = {INT32_MIN, INT32_MAX, -2000000000, 123456789, -5, 3};
    Assembler stream;
    stream.Header(INT32_MIN);
    for (const std::int32_t id : far) {
        stream.String(id, "s" + std::to_string(id));
    }
    // The array's own id is the neighbour of INT32_MIN, so confusing the two would show up as a
    // duplicate. The length 6 must equal the number of entries in far.
    stream.U8(17).I32(INT32_MIN + 1).I32(6);
    for (const std::int32_t id : far) {
        stream.U8(9).I32(id);
    }
    const Bytes accepted = stream.End().bytes;
    EXPECT_EQ(testing::Written(testing::Parsed(accepted)), accepted);

    struct Case {
        const char* name;
        std::int32_t first;
        std::int32_t second;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"the largest id twice", INT32_MAX, INT32_MAX, "already defined at byte 18"},
        {"the smallest id twice", INT32_MIN, INT32_MIN, "already defined at byte 18"},
        {"a small negative id twice", -5, -5, "already defined at byte 18"},
        {"a reference to a far id no record has", 7, 2000000000, "no record defines id 2000000000"},
        {"a reference next to a defined far id", INT32_MAX, INT32_MAX - 1,
         "no record defines id 2147483646"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Assembler a;
        // The first id is also the root id, so the root resolves and only the second id is left to
        // be refused.
        a.Header(c.first).String(c.first, "x");
        // Equal ids give a second definition, different ones a reference from an array with one
        // slot. The array's id 100 must differ from the first id of each case, or a duplicate
        // would be reported instead.
        if (c.first == c.second) {
            a.String(c.second, "y");
        } else {
            a.U8(17).I32(100).I32(1).U8(9).I32(c.second);
        }
        const auto result = RecordReader::Read(a.End().bytes);
        ASSERT_TRUE(std::holds_alternative<DecodeError>(result));
        EXPECT_NE(std::get<DecodeError>(result).expected.find(c.expected), std::string::npos)
            << std::get<DecodeError>(result).Describe();
    }
}

// Regression: the reader set aside room for every slot of an array, up to the bytes left, before
// reading it, so a file of many short arrays whose slots one null run fills asked for memory in
// the square of its size. Nothing of the table may be sized from a count the file gives: it holds
// no more entries than the file has bytes.
TEST(RecordLayer, ArraysOfNullRunsTakeNoMoreRoomThanTheirRecords) {
    Assembler a;
    a.Header(1);
    constexpr int Arrays = 4000;
    for (int i = 0; i < Arrays; ++i) {
        // Each array takes 14 bytes and declares 2^30 slots, all filled by one null run, so the
        // whole file has about 56000 bytes. The length of an object array cannot be held against
        // the bytes left, because a run stands for many slots; memory has to follow the records
        // actually read.
        a.U8(16).I32(i + 1).I32(1 << 30).U8(14).I32(1 << 30);
    }
    const Bytes bytes = a.End().bytes;
    auto read = RecordReader::ReadTable(bytes);
    ASSERT_TRUE(std::holds_alternative<RecordTable>(read));
    const RecordTable& table = std::get<RecordTable>(read);
    // Two records for each array, itself and its null run, and one more make 8001.
    EXPECT_EQ(table.records.size(), Arrays * 2 + 1u);
    // Capacity is compared and not size, since memory reserved but left unused is what has to stay
    // bounded.
    EXPECT_LE(table.records.capacity(), bytes.size());
    EXPECT_LE(table.values.capacity(), bytes.size());
}

// Offsets and counts of the record table are 32-bit: a file of 4 GiB is refused before anything
// of it is read. The file is address space only, never touched.
TEST(RecordLayer, RefusesFilesOf4GiBOrMore) {
    // Exactly 4 GiB is the smallest size to be refused. The shift needs a std::size_t of 64 bits.
    const std::size_t size = std::size_t{1} << 32;
    void* file =
        ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(file, MAP_FAILED);
    const auto result = RecordReader::Read(std::span(static_cast<const std::uint8_t*>(file), size));
    ::munmap(file, size);
    // The file is already unmapped here, so the error must own its text and not point into the
    // input. Unmapping before the fatal check also keeps a failure from leaving the mapping
    // behind.
    ASSERT_TRUE(std::holds_alternative<DecodeError>(result));
    EXPECT_EQ(std::get<DecodeError>(result).offset, 0u);
    EXPECT_NE(std::get<DecodeError>(result).expected.find("smaller than 4 GiB"), std::string::npos);
}

}  // namespace
}  // namespace cauldron::nrbf
