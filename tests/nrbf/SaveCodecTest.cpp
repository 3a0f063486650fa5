/*
 * Checks the save codec in both directions: the records it writes for a save, the saves it reads
 * from streams that other writers could make, and the errors it gives for bad texts, bad graphs
 * and damaged bytes. The tests with altered streams share one path: a save is encoded and parsed
 * into records, the records are changed through the positional accessors below, written back to
 * bytes and decoded. Those accessors depend on the encoder's record order, so a change to that
 * order has to be followed in them. The two case tables also require SaveReader::Read and
 * ReadGeneral to agree on every altered stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "nrbf/NrbfTestSupport.h"
#include "nrbf/SampleSaves.h"
#include "nrbf/SaveGraphWriter.h"
#include "nrbf/SaveSchema.h"

namespace cauldron::nrbf {
namespace {

using testing::Bytes;
using Records = std::vector<Record>;

// Where our encoder puts things for samples::Small(), whose AchivementsData is null: the header,
// the root, five list records, five arrays, MessageEnd.
constexpr std::size_t SmallLists = 5;

// The root is at index 1, right after the header. std::get throws if an alteration has put another
// kind of record there, so take the reference before replacing the body.
ClassWithMembersAndTypes& Root(Records& r) {
    return std::get<ClassWithMembersAndTypes>(r[1].body);
}
// `k` counts only the lists that are not null. In samples::Small() 0 is ItemsCapData, 1
// CharacterData, 2 ItemsData, 3 the empty PotioneData and 4 PotioneInventoryData.
SystemClassWithMembersAndTypes& List(Records& r, std::size_t k) {
    return std::get<SystemClassWithMembersAndTypes>(r[2 + k].body);
}
// The arrays follow all the list records in the same order, so the number of non-null lists must
// be right: array 0 is r[7] with five lists and r[8] with six. Pass 6 for a save in which no list
// is null.
BinaryArray& Array(Records& r, std::size_t k, std::size_t lists = SmallLists) {
    return std::get<BinaryArray>(r[2 + lists + k].body);
}
// Works only for an element held as a nested record, and throws for a raw primitive. The reference
// dies when the array's elements are resized or moved.
Record& Slot(BinaryArray& array, std::size_t i) {
    return *std::get<std::unique_ptr<Record>>(array.elements[i].content);
}
// Wraps a record body as a member value or an array element, the form in which references, nulls
// and texts stand inside other records.
Value Nested(RecordBody body) {
    return Value::Of(Record(std::move(body)));
}
// The encoder gives the first element of an array a full class record and the later ones a
// ClassWithId, and both hold their values in the order of that class record. An element rewritten
// as another kind, such as ClassWithMembers, makes this throw.
std::vector<Value>& ValuesOf(Record& record) {
    if (auto* full = std::get_if<ClassWithMembersAndTypes>(&record.body)) {
        return full->values;
    }
    return std::get<ClassWithId>(record.body).values;
}

// Goes through real bytes, so an altered fixture has to survive the record writer and the record
// reader before the graph itself is judged.
std::variant<Save, DecodeError> DecodeRecords(const Records& records) {
    return SaveCodec::Decode(testing::Written(records));
}

TEST(SaveCodec, RoundTripsSaves) {
    Save nulls;
    SaveSchema::VisitLists(nulls, [](std::string_view, auto& list) { list = std::nullopt; });
    Save boundary;
    // Five ItemsCapData elements need a capacity of 8 and so get three padding slots, while four
    // ItemsData elements fill a capacity of 4 exactly. The numbers start at both ends of the int
    // range, and the ItemsData names are null.
    for (int i = 0; i < 5; ++i) {
        boundary.ItemsCapData->emplace_back("n" + std::to_string(i), INT32_MIN + i);
        if (i < 4) {
            boundary.ItemsData->emplace_back(INT32_MAX - i, std::nullopt);
        }
    }
    const std::vector<std::pair<const char*, Save>> cases = {
        {"new save: six empty lists", Save{}},
        {"every list null", nulls},
        {"shared texts, nulls, escapes", samples::Small()},
        {"a few of each", samples::Generated(5)},
        {"counts at and past a capacity", boundary},
    };
    for (const auto& [name, save] : cases) {
        SCOPED_TRACE(name);
        const auto decoded = SaveCodec::Decode(testing::Encoded(save));
        ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
        EXPECT_EQ(std::get<Save>(decoded), save);
    }
}

TEST(SaveCodec, WritesTheLayoutOfDotNetsBinaryFormatter) {
    Records r = testing::RecordsOf(samples::Small());
    // 2 + 2 * 5 + 1 = 13 records. The null list adds neither a list record nor an array, and the
    // nested records are not counted here.
    ASSERT_EQ(r.size(), 2 + 2 * SmallLists + 1);
    const auto& header = std::get<SerializationHeader>(r[0].body);
    EXPECT_EQ(header.rootId, 1);
    EXPECT_EQ(header.headerId, -1);
    // The library is kept on the record it belongs to and takes no index of its own, which is why
    // the root stays at r[1].
    ASSERT_EQ(r[1].libraries.size(), 1u);
    EXPECT_EQ(r[1].libraries[0].name,
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    ClassWithMembersAndTypes& root = Root(r);
    EXPECT_EQ(root.info.name, "SaveLoadManager+Save");
    EXPECT_EQ(root.info.memberNames,
              (std::vector<std::string>{"ItemsCapData", "AchivementsData", "CharacterData",
                                        "ItemsData", "PotioneData", "PotioneInventoryData"}));
    EXPECT_EQ(root.memberTypes[0].binaryType, BinaryType::SystemClass);
    EXPECT_EQ(root.memberTypes[0].className,
              "System.Collections.Generic.List`1[[ItemsCapSaveData, Assembly-CSharp, "
              "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]");
    // A null list still has its member in the root; only the value is a null record. Index 1 is
    // AchivementsData.
    EXPECT_TRUE(std::holds_alternative<ObjectNull>(root.values[1].Nested()->body));

    SystemClassWithMembersAndTypes& items = List(r, 0);
    EXPECT_EQ(items.info.memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(items.memberTypes[0].className, "ItemsCapSaveData[]");
    // `_size` is the count of real elements, 2, and not the array length of 4 checked below.
    // `_version` equals it here, as after two calls of Add.
    EXPECT_EQ(items.values[1].Primitive()->AsInt32(), 2);
    EXPECT_EQ(items.values[2].Primitive()->AsInt32(), 2);

    BinaryArray& array = Array(r, 0);
    EXPECT_EQ(array.lengths, std::vector<std::int32_t>{4});
    ASSERT_EQ(array.elements.size(), 4u);
    const auto& first = std::get<ClassWithMembersAndTypes>(Slot(array, 0).body);
    EXPECT_LT(first.info.objectId, 0);
    EXPECT_EQ(first.info.memberNames, (std::vector<std::string>{"Name", "Cap"}));
    EXPECT_EQ(first.memberTypes[0].binaryType, BinaryType::String);
    EXPECT_EQ(first.memberTypes[1].primitiveType, PrimitiveType::Int32);
    // Every later slot, the padding included, names the first element's id as its metadata, so
    // member names and types are written once per array.
    for (std::size_t i = 1; i < 4; ++i) {
        const auto& later = std::get<ClassWithId>(Slot(array, i).body);
        EXPECT_LT(later.objectId, 0);
        EXPECT_EQ(later.metadataId, first.info.objectId);
    }
    // Slots past the count hold default records: null text, zero.
    auto& padding = std::get<ClassWithId>(Slot(array, 3).body);
    EXPECT_TRUE(std::holds_alternative<ObjectNull>(padding.values[0].Nested()->body));
    EXPECT_EQ(padding.values[1].Primitive()->AsInt32(), 0);

    // "Mandrake" is written once, in ItemsCapData, and referenced from ItemsData.
    const auto& mandrake = std::get<BinaryObjectString>(first.values[0].Nested()->body);
    EXPECT_EQ(mandrake.value, "Mandrake");
    // Array 2 is ItemsData, whose first element has the same name as the first ItemsCapData
    // element. Its value must be a reference to that text's id and not a second copy.
    auto& itemsFirst = std::get<ClassWithMembersAndTypes>(Slot(Array(r, 2), 0).body);
    EXPECT_EQ(std::get<MemberReference>(itemsFirst.values[0].Nested()->body).idRef,
              mandrake.objectId);

    // An empty list has an empty array and no element metadata.
    EXPECT_TRUE(Array(r, 3).elements.empty());
    EXPECT_EQ(Array(r, 3).lengths, std::vector<std::int32_t>{0});
    EXPECT_TRUE(std::holds_alternative<MessageEnd>(r.back().body));
}

TEST(SaveCodec, GrowsCapacityAsListAddDoes) {
    const std::vector<std::pair<std::size_t, std::int32_t>> cases = {{0, 0}, {1, 4},  {4, 4},
                                                                     {5, 8}, {9, 16}, {1000, 1024}};
    for (const auto& [count, capacity] : cases) {
        // The capacity starts at 4 with the first element and doubles when it is full, so 9
        // elements go 4, 8, 16, and 1000 end at 1024. An empty list stays at 0.
        EXPECT_EQ(SaveGraphWriter::CapacityAfterAdds(count), capacity) << count;
    }
    // The same rule seen in a written file: all six lists are present, so array 5 is
    // PotioneInventoryData, with 9 elements in 16 slots.
    Records r = testing::RecordsOf(samples::Generated(9));
    EXPECT_EQ(Array(r, 5, 6).lengths, std::vector<std::int32_t>{16});
    EXPECT_EQ(Array(r, 5, 6).elements.size(), 16u);
}

TEST(SaveCodec, RefusesTextsThatNoReaderWouldAcceptBack) {
    // The first bad text in writing order is named, wherever it sits in its element.
    Save second;
    // The valid element before the bad one shows that the index in the message is the element's
    // own: [1], not [0].
    second.ItemsData->emplace_back(1, "ok");
    second.ItemsData->emplace_back(1, std::string("bad \xff byte"));
    Save laterField;
    // The accented name is valid and must pass; the three bytes after it encode a surrogate, which
    // UTF-8 forbids. The next element's bad text belongs to an earlier field, but element 0 is
    // written first, so its TaskState is the one named.
    laterField.CharacterData->emplace_back(1, "12/24/2024", "Zombie \xc3\xa9", "\xed\xa0\x80",
                                           true);
    laterField.CharacterData->emplace_back(2, std::string("\xc0\xaf"), "Knight", "AtStart", true);
    Save repeatedBad;
    // The same bad text is in two lists. ItemsCapData is written before ItemsData, so the error
    // must name the place where the text first occurs.
    repeatedBad.ItemsCapData->emplace_back(std::string("\xf5x"), 1);
    repeatedBad.ItemsData->emplace_back(1, std::string("\xf5x"));
    const std::vector<std::pair<Save, std::string>> cases = {
        {second, "ItemsData[1].Name is not valid UTF-8 text"},
        {laterField, "CharacterData[0].TaskState is not valid UTF-8 text"},
        {repeatedBad, "ItemsCapData[0].Name is not valid UTF-8 text"},
    };
    for (const auto& [save, message] : cases) {
        const auto encoded = SaveCodec::Encode(save);
        ASSERT_TRUE(std::holds_alternative<EncodeError>(encoded)) << message;
        EXPECT_EQ(std::get<EncodeError>(encoded).message, message);
    }
}

// What other writers produce for the same graph must load as the same Save.
TEST(SaveCodec, ReadsWhatOtherWritersProduce) {
    // `alter` changes the records of samples::Small(), and `expect` makes the same change to the
    // Save that should come out. Left at its default, it says that the alteration must make no
    // difference to the result.
    struct Case {
        const char* name;
        std::function<void(Records&)> alter;
        std::function<void(Save&)> expect = [](Save&) {};
    };
    const std::vector<Case> cases = {
        {"other class and library names",
         [](Records& r) {
             // Lists and fields are found by their member names, so the names of classes and
             // libraries may be anything.
             Root(r).info.name = "Game.State";
             r[1].libraries[0].name = "Game, Version=2.0.0.0";
             for (std::size_t k = 0; k < SmallLists; ++k) {
                 List(r, k).info.name = "MyList";
                 // The empty PotioneData array has no element 0 and so no class record to rename.
                 if (!Array(r, k).elements.empty()) {
                     std::get<ClassWithMembersAndTypes>(Slot(Array(r, k), 0).body).info.name = "E";
                 }
             }
         }},
        {"members in another order",
         [](Records& r) {
             // Names, types and values are parallel lists, so all three are reversed together.
             // Reversing only one would pair a value with the wrong member.
             auto& root = Root(r);
             std::reverse(root.info.memberNames.begin(), root.info.memberNames.end());
             std::reverse(root.memberTypes.begin(), root.memberTypes.end());
             std::reverse(root.values.begin(), root.values.end());
             for (std::size_t k = 0; k < SmallLists; ++k) {
                 auto& list = List(r, k);
                 std::reverse(list.info.memberNames.begin(), list.info.memberNames.end());
                 std::reverse(list.memberTypes.begin(), list.memberTypes.end());
                 std::reverse(list.values.begin(), list.values.end());
                 BinaryArray& array = Array(r, k);
                 for (std::size_t i = 0; i < array.elements.size(); ++i) {
                     Record& slot = Slot(array, i);
                     // Only the full class record carries names and types. The ClassWithId
                     // elements take their order from it, so their values must be reversed too.
                     if (auto* full = std::get_if<ClassWithMembersAndTypes>(&slot.body)) {
                         std::reverse(full->info.memberNames.begin(), full->info.memberNames.end());
                         std::reverse(full->memberTypes.begin(), full->memberTypes.end());
                     }
                     std::reverse(ValuesOf(slot).begin(), ValuesOf(slot).end());
                 }
             }
         }},
        {"a full class record for every element",
         [](Records& r) {
             for (std::size_t k = 0; k < SmallLists; ++k) {
                 BinaryArray& array = Array(r, k);
                 // Slot 0 already has a full record and is the source of the copies. Each copy
                 // keeps the id of the element it replaces, as two elements with one id would be
                 // refused.
                 for (std::size_t i = 1; i < array.elements.size(); ++i) {
                     auto& first = std::get<ClassWithMembersAndTypes>(Slot(array, 0).body);
                     auto& later = std::get<ClassWithId>(Slot(array, i).body);
                     ClassWithMembersAndTypes full;
                     full.info = first.info;
                     full.info.objectId = later.objectId;
                     full.memberTypes = first.memberTypes;
                     full.libraryId = first.libraryId;
                     // The values are moved out before the slot's body is replaced, since that
                     // assignment destroys the record `later` refers to.
                     full.values = std::move(later.values);
                     Slot(array, i).body = std::move(full);
                 }
             }
         }},
        {"positive ids for the elements",
         [](Records& r) {
             for (std::size_t k = 0; k < SmallLists; ++k) {
                 BinaryArray& array = Array(r, k);
                 for (std::size_t i = 0; i < array.elements.size(); ++i) {
                     Record& slot = Slot(array, i);
                     if (auto* full = std::get_if<ClassWithMembersAndTypes>(&slot.body)) {
                         // 1000 - id turns a negative id such as -7 into 1007, above the small ids
                         // already in use. Metadata ids below get the same mapping, or the later
                         // elements would lose their class record.
                         full->info.objectId = 1000 - full->info.objectId;
                     } else {
                         auto& later = std::get<ClassWithId>(slot.body);
                         later.objectId = 1000 - later.objectId;
                         later.metadataId = 1000 - later.metadataId;
                     }
                 }
             }
         }},
        {"null runs as padding, and arrays longer than the count",
         [](Records& r) {
             for (std::size_t k = 0; k < SmallLists; ++k) {
                 BinaryArray& array = Array(r, k);
                 const auto count =
                     static_cast<std::size_t>(List(r, k).values[1].Primitive()->AsInt32());
                 // Adds 300 nulls to the padding that was there. ItemsCapData has 4 slots and 2
                 // elements, so pad is 302, written as runs of 200 and 102, and the length becomes
                 // 304. The runs must add up to the length exactly. The empty list gets 200 and
                 // 100.
                 const auto pad = static_cast<std::int32_t>(array.elements.size() - count) + 300;
                 array.elements.resize(count);
                 array.elements.push_back(Nested(ObjectNullMultiple256{200}));
                 array.elements.push_back(Nested(ObjectNullMultiple{pad - 200}));
                 array.lengths[0] = static_cast<std::int32_t>(count) + pad;
             }
         }},
        {"a string defined after the references to it",
         [](Records& r) {
             auto& first = std::get<ClassWithMembersAndTypes>(Slot(Array(r, 0), 0).body);
             const std::int32_t id =
                 std::get<BinaryObjectString>(first.values[0].Nested()->body).objectId;
             // The first use becomes a reference like the others, and the text itself moves to the
             // end of the stream. It goes in just before MessageEnd, which must stay last, so no
             // reference to it can be resolved when it is met.
             first.values[0] = Nested(MemberReference{id});
             r.insert(r.end() - 1, Record(BinaryObjectString{id, "Mandrake"}));
         }},
        {"lists written inside the root instead of referenced",
         [](Records& r) {
             for (std::size_t k = 0; k < SmallLists; ++k) {
                 const std::int32_t id = List(r, k).info.objectId;
                 for (Value& value : Root(r).values) {
                     const auto* ref = std::get_if<MemberReference>(&value.Nested()->body);
                     // The list is put where the reference to its id stood. The null
                     // AchivementsData is not a reference and stays as it is.
                     if (ref != nullptr && ref->idRef == id) {
                         value = Nested(std::move(List(r, k)));
                     }
                 }
             }
             // The emptied list records go only after the loop, because List finds them by
             // position.
             r.erase(r.begin() + 2, r.begin() + 2 + SmallLists);
         }},
        {"arrays before the lists",
         [](Records& r) { std::rotate(r.begin() + 2, r.begin() + 2 + SmallLists, r.end() - 1); }},
        {"_items as ArraySingleObject",
         [](Records& r) {
             BinaryArray& array = Array(r, 1);
             // The elements are moved into the new record first, as replacing the body on the next
             // line destroys the BinaryArray that `array` refers to.
             ArraySingleObject single{array.objectId, array.lengths[0], std::move(array.elements)};
             r[2 + SmallLists + 1].body = std::move(single);
         }},
        {"untyped class records with typed primitives",
         [](Records& r) {
             // A ClassWithMembers record declares no member types, so each primitive has to carry
             // its own. This holds for the ClassWithId elements as well, since they borrow that
             // class record.
             BinaryArray& array = Array(r, 0);
             for (std::size_t i = 0; i < array.elements.size(); ++i) {
                 for (Value& value : ValuesOf(Slot(array, i))) {
                     if (const PrimitiveValue* primitive = value.Primitive()) {
                         value = Nested(MemberPrimitiveTyped{*primitive});
                     }
                 }
             }
             // The class record is replaced last: ValuesOf, used in the loop above, does not know
             // ClassWithMembers.
             auto& first = std::get<ClassWithMembersAndTypes>(Slot(array, 0).body);
             Slot(array, 0).body =
                 ClassWithMembers{first.info, first.libraryId, std::move(first.values)};
         }},
        {"a null list reads as absent",
         [](Records& r) { Root(r).values[0] = Nested(ObjectNull{}); },
         [](Save& s) { s.ItemsCapData = std::nullopt; }},
        {"a missing ItemsData member reads as absent",
         [](Records& r) {
             // Index 3 is ItemsData. Its list and array stay in the stream with nothing referring
             // to them, and that must not stop the file from loading.
             auto& root = Root(r);
             root.info.memberNames.erase(root.info.memberNames.begin() + 3);
             root.memberTypes.erase(root.memberTypes.begin() + 3);
             root.values.erase(root.values.begin() + 3);
         },
         [](Save& s) { s.ItemsData = std::nullopt; }},
        // A file from before a member was added, and one from a release that added one: the
        // absent member takes its default, the unknown one is named.
        {"an element class without one of its fields, and with one it does not know",
         [](Records& r) {
             // Only the name changes, so the stored number is still there under `Capacity`. It
             // must not be taken for Cap, and the unknown member is named once for the list, not
             // once per element.
             std::get<ClassWithMembersAndTypes>(Slot(Array(r, 0), 0).body).info.memberNames[1] =
                 "Capacity";
         },
         [](Save& s) {
             for (ItemsCapSaveData& e : *s.ItemsCapData) {
                 e.Cap = 0;
             }
             s.unknownMembers = {"ItemsCapData[].Capacity"};
         }},
        {"a list member of another name: the list absent, the member unknown",
         [](Records& r) { Root(r).info.memberNames[0] = "ItemsCapDatb"; },
         [](Save& s) {
             // An unknown list is not guessed from its position or its type: the known name counts
             // as absent, and the new one is reported without the "[]" that marks element fields.
             s.ItemsCapData = std::nullopt;
             s.unknownMembers = {"ItemsCapDatb"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh records, because the alterations move parts out of them.
        Records r = testing::RecordsOf(samples::Small());
        c.alter(r);
        Save expected = samples::Small();
        c.expect(expected);
        const auto decoded = DecodeRecords(r);
        ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
        EXPECT_EQ(std::get<Save>(decoded), expected);
        testing::ExpectSameAsGeneral(testing::Written(r));
    }
}

TEST(SaveCodec, RejectsGraphsThatAreNotASave) {
    struct Case {
        const char* name;
        // `expected` is only a part of the error text, so a case fixes the reason for the refusal
        // and not the whole wording.
        std::function<void(Records&)> alter;
        const char* expected;
    };
    const auto listId = [](Records& r, std::size_t k) { return List(r, k).info.objectId; };
    const std::vector<Case> cases = {
        {"a list whose _items is the list itself",
         [&](Records& r) { List(r, 0).values[0] = Nested(MemberReference{listId(r, 0)}); },
         "reference cycle"},
        {"a list member pointing at the root",
         [](Records& r) { Root(r).values[0] = Nested(MemberReference{1}); }, "reference cycle"},
        {"_size past the array's length",
         [](Records& r) { List(r, 0).values[1] = Value::Raw(PrimitiveValue::Int32(5)); },
         "a _size from 0 to the array's length 4 (it says 5)"},
        {"negative _size",
         [](Records& r) { List(r, 0).values[1] = Value::Raw(PrimitiveValue::Int32(-1)); },
         "(it says -1)"},
        {"_size as a string",
         [](Records& r) {
             // The declared type is changed along with the value, so the record itself is well
             // formed and the refusal comes from the meaning of `_size`. Id 999 is not used by the
             // sample.
             List(r, 0).memberTypes[1] = MemberType::String();
             List(r, 0).values[1] = Nested(BinaryObjectString{999, "2"});
         },
         "an Int32 _size"},
        {"an int field written as a flag",
         [](Records& r) {
             BinaryArray& array = Array(r, 0);
             std::get<ClassWithMembersAndTypes>(Slot(array, 0).body).memberTypes[1] =
                 MemberType::Primitive(PrimitiveType::Boolean);
             // All slots are changed, padding included, because they share the first element's
             // member types. An Int32 left in a ClassWithId would be read as a one-byte Boolean,
             // and the rest of the stream would be out of step.
             for (std::size_t i = 0; i < array.elements.size(); ++i) {
                 ValuesOf(Slot(array, i))[1] = Value::Raw(PrimitiveValue::Boolean(true));
             }
         },
         "an Int32 for ItemsCapData[0].Cap"},
        {"a text field written as an int",
         [](Records& r) {
             BinaryArray& array = Array(r, 1);
             std::get<ClassWithMembersAndTypes>(Slot(array, 0).body).memberTypes[1] =
                 MemberType::Primitive(PrimitiveType::Int32);
             for (std::size_t i = 0; i < array.elements.size(); ++i) {
                 ValuesOf(Slot(array, i))[1] = Value::Raw(PrimitiveValue::Int32(7));
             }
         },
         "a string or null for CharacterData[0].Name"},
        {"a text field referring to a list",
         [&](Records& r) {
             ValuesOf(Slot(Array(r, 2), 0))[0] = Nested(MemberReference{listId(r, 0)});
         },
         "a string or null for ItemsData[0].Name"},
        {"a list member referring to a string",
         [&](Records& r) {
             BinaryArray& array = Array(r, 0);
             const auto& name = ValuesOf(Slot(array, 0))[0].Nested()->body;
             // The id exists, so the reference resolves; what is refused is the kind of record it
             // leads to.
             Root(r).values[0] =
                 Nested(MemberReference{std::get<BinaryObjectString>(name).objectId});
         },
         "a list record for ItemsCapData"},
        {"a null element within the count",
         [](Records& r) { Array(r, 0).elements[1] = Nested(ObjectNull{}); },
         "an element record of ItemsCapData at index 1"},
        {"an undefined list id",
         [](Records& r) { Root(r).values[0] = Nested(MemberReference{999}); },
         "no record defines id 999"},
        {"an element id defined twice",
         [](Records& r) {
             BinaryArray& array = Array(r, 0);
             const std::int32_t id =
                 std::get<ClassWithMembersAndTypes>(Slot(array, 0).body).info.objectId;
             std::get<ClassWithId>(Slot(array, 1).body).objectId = id;
         },
         "is already defined"},
        {"another program's object with none of the lists",
         [](Records& r) {
             auto& root = Root(r);
             root.info.name = "System.Data.DataSet";
             // One missing list reads as absent, but a root with none of the known names is
             // refused, or a foreign file would load as an empty save.
             for (std::size_t i = 0; i < root.info.memberNames.size(); ++i) {
                 root.info.memberNames[i] = "DataSet.Tables_" + std::to_string(i);
             }
         },
         "this record none of them"},
        {"a string where a list belongs",
         [](Records& r) {
             Root(r).values[0] = Nested(BinaryObjectString{999, "x"});
         },
         "a class record, a reference or null for a member typed SystemClass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Records r = testing::RecordsOf(samples::Small());
        c.alter(r);
        const Bytes bytes = testing::Written(r);
        const auto decoded = SaveCodec::Decode(bytes);
        ASSERT_TRUE(std::holds_alternative<DecodeError>(decoded));
        const DecodeError& error = std::get<DecodeError>(decoded);
        EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Describe();
        EXPECT_LT(error.offset, bytes.size());
        // An error in the graph must point inside the file, past its first byte, so that an offset
        // left at zero cannot pass.
        EXPECT_GT(error.offset, 0u);
        testing::ExpectSameAsGeneral(bytes);
    }
}

TEST(SaveCodec, NamesTheOffsetOfTheValueItRejects) {
    Records r = testing::RecordsOf(samples::Small());
    List(r, 0).values[1] = Value::Raw(PrimitiveValue::Int32(5));
    const Bytes bytes = testing::Written(r);
    // The records in `r` were changed by hand and are not tied to these bytes, so the written file
    // is parsed again to learn where the bad `_size` really lies.
    Records reread = testing::Parsed(bytes);
    const std::size_t sizeAt = List(reread, 0).values[1].offset;
    const auto decoded = SaveCodec::Decode(bytes);
    ASSERT_TRUE(std::holds_alternative<DecodeError>(decoded));
    EXPECT_EQ(std::get<DecodeError>(decoded).offset, sizeAt);
}

TEST(SaveCodec, RejectsInvalidUtf8InAStoredText) {
    Bytes bytes = testing::Encoded(samples::Small());
    const std::string needle = "Nightshade";
    const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(at, bytes.end());
    *(at + 5) = 0xc3;  // a lead byte followed by ASCII
    const auto decoded = SaveCodec::Decode(bytes);
    ASSERT_TRUE(std::holds_alternative<DecodeError>(decoded));
    // The offset is that of the broken character, 5 bytes into the text, and not the start of the
    // string or its length prefix. The text keeps its length, so the records around it stay well
    // formed.
    EXPECT_EQ(std::get<DecodeError>(decoded).offset,
              static_cast<std::size_t>(at - bytes.begin()) + 5);
    EXPECT_NE(std::get<DecodeError>(decoded).expected.find("UTF-8"), std::string::npos);
}

TEST(SaveCodec, RejectsEveryTruncationOfAFile) {
    const Bytes bytes = testing::Encoded(samples::Small());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const auto decoded = SaveCodec::Decode(cut);
        ASSERT_TRUE(std::holds_alternative<DecodeError>(decoded)) << size;
        // The offset may equal the size, since a file can run out exactly where the next byte was
        // due.
        EXPECT_LE(std::get<DecodeError>(decoded).offset, size);
    }
}

// Regression: each element's ClassWithId was followed back to its class record one link at a
// time, so elements that take their metadata from the element before them cost time in the
// square of their number and a stack frame per link.
TEST(SaveCodec, ReadsElementsThatBorrowMetadataFromTheElementBefore) {
    Save save;
    for (int i = 0; i < 30000; ++i) {
        save.ItemsCapData->emplace_back("n" + std::to_string(i % 50), i);
    }
    Records r = testing::RecordsOf(save);
    // No list of this save is null, hence the 6.
    BinaryArray& array = Array(r, 0, 6);
    // Element 1 already borrows from element 0, which holds the class record, so the chain starts
    // at 2: element 2 names 1, element 3 names 2, and so on. It runs through the padding too,
    // which makes it 32768 slots long for 30000 elements.
    for (std::size_t i = 2; i < array.elements.size(); ++i) {
        std::get<ClassWithId>(Slot(array, i).body).metadataId =
            std::get<ClassWithId>(Slot(array, i - 1).body).objectId;
    }
    const auto decoded = DecodeRecords(r);
    ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
    EXPECT_EQ(std::get<Save>(decoded), save);
}

// Regression: where each field sits was remembered per class record and not per element type,
// so ItemsData elements borrowing the class record of ItemsCapData read Cap as their Quantity
// instead of reading the member they lack as its default.
TEST(SaveCodec, MapsTheFieldsOfEachListOnItsOwn) {
    Records r = testing::RecordsOf(samples::Small());
    const std::int32_t capsClass =
        std::get<ClassWithMembersAndTypes>(Slot(Array(r, 0), 0).body).info.objectId;
    Record& first = Slot(Array(r, 2), 0);
    auto& items = std::get<ClassWithMembersAndTypes>(first.body);
    // The element keeps its own id, so the later ItemsData elements that name it as their metadata
    // also end up at the class of ItemsCapData. Its two values, a text and an int, fit that
    // class's Name and Cap, so the stream stays readable.
    first.body = ClassWithId{items.info.objectId, capsClass, std::move(items.values)};
    const auto decoded = DecodeRecords(r);
    ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
    const Save& save = std::get<Save>(decoded);
    EXPECT_EQ(save.ItemsData->at(0).Name, samples::Small().ItemsData->at(0).Name);
    // The file still holds the number 5 for this element, but under the name Cap. Quantity
    // therefore has no member of its own and takes its default.
    EXPECT_EQ(save.ItemsData->at(0).Quantity, 0);
    EXPECT_EQ(save.unknownMembers, (std::vector<std::string>{"ItemsData[].Cap"}));
}

// Texts whose length takes two and three bytes, ASCII and not, past the room the encoder sets
// aside at first.
TEST(SaveCodec, RoundTripsLongTexts) {
    Save save;
    // A length prefix holds 7 bits per byte, so 200 needs two bytes and 20000, being over 16383,
    // needs three. The accented text is 150000 characters but 300000 bytes, and the prefix counts
    // bytes.
    save.ItemsData->emplace_back(1, std::string(200, 'a'));
    save.ItemsData->emplace_back(2, std::string(20000, 'b'));
    std::string accents;
    for (int i = 0; i < 150000; ++i) {
        accents += "\xc3\xa9";
    }
    save.ItemsData->emplace_back(3, accents);
    // The same long text in a second list, so a repeat of a large text has to survive the round
    // trip as well.
    save.PotioneData->emplace_back(accents, 1, 2);
    const auto decoded = SaveCodec::Decode(testing::Encoded(save));
    ASSERT_TRUE(std::holds_alternative<Save>(decoded)) << testing::Describe(decoded);
    EXPECT_EQ(std::get<Save>(decoded), save);
}

// The output is sized before writing as if no text repeated; a file of one long text repeated
// hundreds of times must not keep the room of all of them.
TEST(SaveCodec, KeepsNoRoomForRepeatsOfALongText) {
    Save save;
    for (int i = 0; i < 300; ++i) {
        save.PotioneData->emplace_back(std::string(40000, 'p'), 1, i);
    }
    const testing::Bytes bytes = testing::Encoded(save);
    // Written out each time, the texts would take 300 * 40000 = 12 million bytes. Below 60000
    // there is room for one copy and the small records, so the other 299 must be references.
    EXPECT_LT(bytes.size(), 60000u);
    // The size alone would not show memory still held by the vector. The capacity must be near
    // what was written and not near the first estimate.
    EXPECT_LT(bytes.capacity(), 2 * bytes.size());
}

}  // namespace
}  // namespace cauldron::nrbf
