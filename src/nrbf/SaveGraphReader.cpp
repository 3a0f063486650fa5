/*
 * Walks the record table from its root down to single fields and fills a Save: root class, list
 * record, element array, element record, field value. ReadList does the middle steps for one list
 * and hands each element to ReadElement, while Resolve, View, Member and PrimitiveOf turn table
 * indexes into something typed at each step. The ids of the objects being read sit on the stack
 * open_, so Enter must come before going into an object and Leave after it, innermost first. A
 * mismatch ends in ByteReader::Fail, which throws, so no partial Save is returned and an error
 * path needs no Leave.
 */
#include "nrbf/SaveGraphReader.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "nrbf/ByteReader.h"

namespace cauldron::nrbf {

namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Takes the low 32 bits as two's complement, so 0xFFFFFFFF gives -1; a negative _size therefore
// shows up as negative in ReadList.
std::int32_t AsInt32(const RecordTable::Value& value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.bits));
}

}  // namespace

Save SaveGraphReader::Read(const RecordTable& table) {
    SaveGraphReader reader(table);
    const ClassView view = reader.View(table.root, "the root record as a class record");
    // The root is never left: it stays open for the whole read, so a reference back to it from a
    // list or an element is reported as a cycle.
    reader.Enter(view.objectId, view.offset);

    Save save;
    SaveSchema::VisitLists(save, [&](std::string_view member, auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type::value_type;
        // A list missing from the root reads as absent, as one written null.
        const RecordTable::Value* value = reader.Member(view, member);
        list = value != nullptr ? reader.ReadList<T>(*value, member) : std::nullopt;
    });
    return save;
}

// The type check must come before detail is used, because its meaning depends on the record type:
// an index into shapes here, into arrays for a BinaryArray, into texts for a string, and a record
// index for a MemberReference.
SaveGraphReader::ClassView SaveGraphReader::View(std::uint32_t record, std::string_view what,
                                                 std::string_view member) const {
    const RecordTable::Entry& entry = t_.records[record];
    switch (entry.type) {
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembers:
        // The reader has given a ClassWithId the shape of the class record it borrows from.
        case RecordType::ClassWithId:
            break;
        default:
            ByteReader::Fail(entry.offset, std::string(what) + std::string(member));
    }
    return ClassView{&t_.shapes[entry.detail], entry.firstValue, entry.objectId, entry.offset};
}

// Values lie in the same order as the member names, so a name found at position 2 has its value at
// firstValue + 2. Returns null for a missing name, and the first match if a name occurs twice.
const RecordTable::Value* SaveGraphReader::Member(const ClassView& view,
                                                  std::string_view name) const {
    const auto names = t_.memberNames.begin() + view.shape->firstName;
    const auto end = names + view.shape->memberCount;
    const auto found = std::find(names, end, name);
    if (found == end) {
        return nullptr;
    }
    return &t_.values[view.firstValue + static_cast<std::size_t>(found - names)];
}

// Follows one reference at most. None covers both a null and a raw value, so callers that accept
// null but not a raw value also test isRecord.
std::uint32_t SaveGraphReader::Resolve(const RecordTable::Value& value) const {
    if (!value.isRecord) {
        return RecordTable::None;
    }
    const RecordTable::Entry& record = t_.records[value.RecordIndex()];
    if (record.type == RecordType::ObjectNull) {
        return RecordTable::None;
    }
    if (record.type == RecordType::MemberReference) {
        return record.detail;
    }
    return value.RecordIndex();
}

const RecordTable::Value* SaveGraphReader::PrimitiveOf(const RecordTable::Value& value,
                                                       PrimitiveType type) const {
    const RecordTable::Value* primitive = &value;
    if (value.isRecord) {
        const RecordTable::Entry& record = t_.records[value.RecordIndex()];
        if (record.type != RecordType::MemberPrimitiveTyped) {
            return nullptr;
        }
        primitive = &t_.values[record.firstValue];
    }
    return primitive->type == type ? primitive : nullptr;
}

std::int32_t SaveGraphReader::ObjectIdOf(std::uint32_t record) const {
    return t_.records[record].objectId;
}

// A linear search is enough: at most four ids are open at once, for the root, a list, its array
// and one element.
void SaveGraphReader::Enter(std::int32_t objectId, std::size_t offset) {
    if (std::find(open_.begin(), open_.end(), objectId) != open_.end()) {
        ByteReader::Fail(offset, "a reference that does not lead back to object " +
                                     Number(objectId) + " (a reference cycle)");
    }
    open_.push_back(objectId);
}

void SaveGraphReader::Leave(std::int32_t objectId) {
    if (!open_.empty() && open_.back() == objectId) {
        open_.pop_back();
    }
}

template <class T>
std::optional<std::vector<T>> SaveGraphReader::ReadList(const RecordTable::Value& value,
                                                        std::string_view member) {
    // Captures member by reference and is called only while ReadList runs.
    const auto what = [&] { return "a list record for " + std::string(member); };
    const std::uint32_t listRecord = Resolve(value);
    if (listRecord == RecordTable::None) {
        // A raw value in place of the list is an error, while a null record means the list is
        // absent, which differs from a list with no elements.
        if (!value.isRecord) {
            ByteReader::Fail(value.offset, what());
        }
        return std::nullopt;
    }
    const std::int32_t listId = ObjectIdOf(listRecord);
    // Entered before its type is checked, so a list member that points back at the root is
    // reported as a cycle and not as a wrong record.
    Enter(listId, value.offset);
    const ClassView list = View(listRecord, what());

    const RecordTable::Value* items = Member(list, "_items");
    const RecordTable::Value* size = Member(list, "_size");
    if (items == nullptr || size == nullptr) {
        ByteReader::Fail(list.offset, what() + " with members _items and _size");
    }
    const RecordTable::Value* count = PrimitiveOf(*size, PrimitiveType::Int32);
    if (count == nullptr) {
        ByteReader::Fail(size->offset, "an Int32 _size in the list of " + std::string(member));
    }
    const std::uint32_t arrayRecord = Resolve(*items);
    if (arrayRecord == RecordTable::None) {
        ByteReader::Fail(items->offset, "an element array for _items of " + std::string(member));
    }
    const std::int32_t arrayId = ObjectIdOf(arrayRecord);
    Enter(arrayId, items->offset);
    const RecordTable::Entry& array = t_.records[arrayRecord];
    std::int64_t slots = 0;
    if (array.type == RecordType::BinaryArray) {
        const RecordTable::ArrayShape& shape = t_.arrays[array.detail];
        // Elements of a primitive array are raw values with no record to resolve, so such an array
        // is refused here.
        if (shape.arrayType != BinaryArrayType::Single || shape.rank != 1 ||
            shape.elementType.binaryType == BinaryType::Primitive) {
            ByteReader::Fail(array.offset, "a one-dimensional array of records for _items of " +
                                               std::string(member));
        }
        slots = t_.bounds[shape.firstBound];
    } else if (array.type == RecordType::ArraySingleObject) {
        slots = array.number;
    } else {
        ByteReader::Fail(array.offset, "an element array for _items of " + std::string(member));
    }
    const std::int32_t wanted = AsInt32(*count);
    // With an array of length 4, a _size of 0 to 4 passes, and 5 or -1 fails. Comparing in 64 bits
    // keeps the sign of wanted.
    if (wanted < 0 || wanted > slots) {
        ByteReader::Fail(size->offset, "a _size from 0 to the array's length " + Number(slots) +
                                           " (it says " + Number(wanted) + ")");
    }

    std::vector<T> result;
    // Every element within the count is a record of its own, so the file has at least that many.
    result.reserve(std::min<std::size_t>(static_cast<std::size_t>(wanted), array.valueCount));
    // Lives as long as this list, so elements that share a class record reuse one name lookup.
    FieldOrder<T> order;
    std::int64_t slot = 0;
    // Stops at the count: with a _size of 2 and four values, the last two are never resolved, so
    // padding there may be null or anything else.
    for (std::uint32_t i = 0; i < array.valueCount && slot < wanted; ++i) {
        const RecordTable::Value& element = t_.values[array.firstValue + i];
        const std::uint32_t record = Resolve(element);
        if (record == RecordTable::None) {
            ByteReader::Fail(element.offset, "an element record of " + std::string(member) +
                                                 " at index " + Number(slot) + " (not null)");
        }
        const std::int32_t elementId = ObjectIdOf(record);
        Enter(elementId, element.offset);
        ReadElement(record, member, slot, order, result.emplace_back());
        // Closing each element before the next lets the same object stand at two indexes of a
        // list.
        Leave(elementId);
        ++slot;
    }
    Leave(arrayId);
    Leave(listId);
    return result;
}

template <class T>
void SaveGraphReader::ReadElement(std::uint32_t record, std::string_view member, std::int64_t index,
                                  FieldOrder<T>& order, T& element) {
    // The two parts of the message are passed separately so that no string is joined for an
    // element that is fine.
    const ClassView view = View(record, "an element record of ", member);
    // Shapes are compared by address. A list whose elements each carry their own class record
    // looks the names up again for each one.
    if (order.shape != view.shape) {
        const auto names = t_.memberNames.begin() + view.shape->firstName;
        const auto end = names + view.shape->memberCount;
        for (std::size_t field = 0; field < ElementSchema<T>::Fields.size(); ++field) {
            const auto found = std::find(names, end, ElementSchema<T>::Fields[field]);
            if (found == end) {
                ByteReader::Fail(t_.records[view.shape->record].offset,
                                 "a member " + std::string(ElementSchema<T>::Fields[field]) +
                                     " in the class record of " + std::string(member) +
                                     " elements");
            }
            // For fields A, B and a record with members B, X, A the positions become 2, 0; the
            // extra member X is ignored.
            order.positions[field] = static_cast<std::uint32_t>(found - names);
        }
        order.shape = view.shape;
    }
    std::size_t field = 0;
    // Visit must hand over the fields in the order of Fields, since the counter alone ties a
    // target to its position and to its name in messages.
    ElementSchema<T>::Visit(element, [&](auto& target) {
        using F = std::decay_t<decltype(target)>;
        const RecordTable::Value& value = t_.values[view.firstValue + order.positions[field]];
        const auto fail = [&](std::string_view kind) {
            ByteReader::Fail(value.offset, std::string(kind) + " for " + std::string(member) + "[" +
                                               Number(index) + "]." +
                                               std::string(ElementSchema<T>::Fields[field]));
        };
        if constexpr (std::is_same_v<F, bool>) {
            const RecordTable::Value* primitive = PrimitiveOf(value, PrimitiveType::Boolean);
            if (primitive == nullptr) {
                fail("a Boolean");
            }
            // Writers other than .NET's put other non-zero bytes for true; they still mean true.
            target = primitive->bits != 0;
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            const RecordTable::Value* primitive = PrimitiveOf(value, PrimitiveType::Int32);
            if (primitive == nullptr) {
                fail("an Int32");
            }
            target = AsInt32(*primitive);
        } else {
            if (!value.isRecord) {
                fail("a string or null");
            }
            // Strings are not entered as open objects: they have no members that could lead back,
            // and many fields may refer to one text.
            const std::uint32_t text = Resolve(value);
            if (text == RecordTable::None) {
                target = std::nullopt;
            } else if (t_.records[text].type == RecordType::BinaryObjectString) {
                // Builds the field's own string from the table's text, so fields that share a
                // record do not share storage.
                target.emplace(t_.texts[t_.records[text].detail]);
            } else {
                fail("a string or null");
            }
        }
        ++field;
    });
}

}  // namespace cauldron::nrbf
