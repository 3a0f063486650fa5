/*
 * Builds a Save from records that the record reader has already parsed. A first pass indexes each
 * object by id, nested ones included, so that references can be followed in either direction; the
 * second starts at the root and reads each list of the schema through its list record, its element
 * array and its element records. The index and the views hold pointers into the given records,
 * which must therefore stay alive and in place during the read. The stack of open ids turns a
 * reference back to an enclosing object into an error. Error handling relies on ByteReader::Fail
 * not returning, since the lines after it use what was just checked.
 */
#include "persistence/nrbf/SaveGraphReader.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "persistence/nrbf/ByteReader.h"
#include "persistence/nrbf/SaveSchema.h"

namespace cauldron::nrbf {

namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Gives 0 for kinds that carry no object id, such as references, nulls and the header. Index takes
// 0 as "nothing to register".
std::int32_t ObjectIdOf(const Record& record) {
    return std::visit(
        [](const auto& body) -> std::int32_t {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, ClassWithMembersAndTypes> ||
                          std::is_same_v<T, SystemClassWithMembersAndTypes> ||
                          std::is_same_v<T, ClassWithMembers> ||
                          std::is_same_v<T, SystemClassWithMembers>) {
                return body.info.objectId;
            } else if constexpr (std::is_same_v<T, ClassWithId> ||
                                 std::is_same_v<T, BinaryObjectString> ||
                                 std::is_same_v<T, BinaryArray> ||
                                 std::is_same_v<T, ArraySinglePrimitive> ||
                                 std::is_same_v<T, ArraySingleObject> ||
                                 std::is_same_v<T, ArraySingleString>) {
                return body.objectId;
            } else {
                return 0;
            }
        },
        record.body);
}

// A primitive of the wanted type, written raw or as MemberPrimitiveTyped.
const PrimitiveValue* PrimitiveOf(const Value& value, PrimitiveType type) {
    const PrimitiveValue* primitive = value.Primitive();
    if (primitive == nullptr) {
        if (const Record* nested = value.Nested()) {
            if (const auto* typed = std::get_if<MemberPrimitiveTyped>(&nested->body)) {
                primitive = &typed->value;
            }
        }
    }
    // The type must match exactly and nothing is converted: an Int64 holding 5 is no answer to a
    // request for Int32. Callers get null both for a wrong type and for a value that is no
    // primitive at all.
    return primitive != nullptr && primitive->type == type ? primitive : nullptr;
}

}  // namespace

Save SaveGraphReader::Read(std::span<const Record> records) {
    SaveGraphReader reader;
    reader.objects_.reserve(records.size() * 64);
    // The whole index has to be complete before the first lookup, because a reference may point to
    // an object that stands later in the file or inside another record.
    for (const Record& record : records) {
        reader.Index(record);
    }
    const auto* header =
        records.empty() ? nullptr : std::get_if<SerializationHeader>(&records.front().body);
    // An empty span ends up here too, as does a first record of another kind.
    if (header == nullptr) {
        ByteReader::Fail(0, "a SerializedStreamHeader record");
    }
    const Record& root = *reader.objects_.at(header->rootId);
    const ClassView view = reader.View(root, "the root record as a class record");
    // The root stays open for the whole read and is never left, so a list, array or element that
    // refers back to it is rejected as a cycle.
    reader.Enter(view.objectId, view.offset);

    Save save;
    SaveSchema::VisitLists(save, [&](std::string_view member, auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type::value_type;
        // A list missing from the root reads as absent, as one written null.
        const Value* value = reader.Member(view, member);
        list = value != nullptr ? reader.ReadList<T>(*value, member) : std::nullopt;
    });
    return save;
}

// Registers the record itself, then goes down into its member values or array elements. Records
// nested in values do not appear in the top-level span, so without this descent references to them
// would find nothing.
void SaveGraphReader::Index(const Record& record) {
    if (const std::int32_t id = ObjectIdOf(record); id != 0) {
        objects_.emplace(id, &record);
    }
    std::visit(
        [this](const auto& body) {
            using T = std::decay_t<decltype(body)>;
            // ArraySinglePrimitive also has a member called values, but it is kept out because
            // primitives contain no records to index.
            if constexpr (requires { body.values; } && !std::is_same_v<T, ArraySinglePrimitive>) {
                IndexValues(body.values);
            } else if constexpr (requires { body.elements; }) {
                IndexValues(body.elements);
            }
        },
        record.body);
}

void SaveGraphReader::IndexValues(const std::vector<Value>& values) {
    for (const Value& value : values) {
        if (const Record* nested = value.Nested()) {
            Index(*nested);
        }
    }
}

// Gives the class record kinds one common shape, so the callers need not know which kind was
// written. Any other record fails with the text of what followed by member; the two are joined
// only then, so a successful call builds no message.
SaveGraphReader::ClassView SaveGraphReader::View(const Record& record, std::string_view what,
                                                 std::string_view member) const {
    ClassView view;
    view.offset = record.offset;
    view.metadata = &record;
    if (const auto* r = std::get_if<ClassWithMembersAndTypes>(&record.body)) {
        view.info = &r->info;
        view.memberTypes = &r->memberTypes;
        view.values = &r->values;
    } else if (const auto* s = std::get_if<SystemClassWithMembersAndTypes>(&record.body)) {
        view.info = &s->info;
        view.memberTypes = &s->memberTypes;
        view.values = &s->values;
    } else if (const auto* u = std::get_if<ClassWithMembers>(&record.body)) {
        view.info = &u->info;
        view.values = &u->values;
    } else if (const auto* v = std::get_if<SystemClassWithMembers>(&record.body)) {
        view.info = &v->info;
        view.values = &v->values;
    } else if (const auto* w = std::get_if<ClassWithId>(&record.body)) {
        // The reader only lets a ClassWithId point at an earlier class record, so this chain
        // runs backwards through the file and ends.
        const Record* metadata = objects_.at(w->metadataId);
        // Only values, id and offset come from this record; names and the metadata pointer stay
        // those of the record that declared them. A ClassWithId with object id 9 and metadata id 5
        // gives the names of object 5 with the values of object 9.
        ClassView borrowed = View(*metadata, what, member);
        borrowed.values = &w->values;
        borrowed.objectId = w->objectId;
        borrowed.offset = record.offset;
        return borrowed;
    } else {
        ByteReader::Fail(record.offset, std::string(what) + std::string(member));
    }
    view.objectId = view.info->objectId;
    return view;
}

const Value* SaveGraphReader::Member(const ClassView& view, std::string_view name) const {
    const auto& names = view.info->memberNames;
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return nullptr;
    }
    // Values stand in the same order as the member names, so the position of the name is also the
    // index of its value.
    return &(*view.values)[static_cast<std::size_t>(found - names.begin())];
}

// Returns null both for a written null and for a value with no record at all, such as an inline
// primitive; callers that must tell them apart ask Nested(). One step is enough for a reference,
// because a MemberReference has no id of its own and so is never in the index.
const Record* SaveGraphReader::Resolve(const Value& value) const {
    const Record* record = value.Nested();
    if (record == nullptr || std::holds_alternative<ObjectNull>(record->body)) {
        return nullptr;
    }
    if (const auto* reference = std::get_if<MemberReference>(&record->body)) {
        return objects_.at(reference->idRef);
    }
    return record;
}

// The stack holds the objects being read at this moment, at most four: root, list, array and
// element. An object that was left may be entered again, so sharing is allowed and only a loop
// fails.
void SaveGraphReader::Enter(std::int32_t objectId, std::size_t offset) {
    if (std::find(open_.begin(), open_.end(), objectId) != open_.end()) {
        ByteReader::Fail(offset, "a reference that does not lead back to object " +
                                     Number(objectId) + " (a reference cycle)");
    }
    open_.push_back(objectId);
}

// Pops only when the id is on top, so ids must be left in the reverse order of entering.
void SaveGraphReader::Leave(std::int32_t objectId) {
    if (!open_.empty() && open_.back() == objectId) {
        open_.pop_back();
    }
}

// A written null gives nullopt, while a list with _size 0 gives an empty vector, so the two stay
// distinct in the Save. An inline primitive in place of the list is an error.
template <class T>
std::optional<std::vector<T>> SaveGraphReader::ReadList(const Value& value,
                                                        std::string_view member) {
    const Record* listRecord = Resolve(value);
    if (listRecord == nullptr) {
        if (value.Nested() == nullptr) {
            ByteReader::Fail(value.offset, "a list record for " + std::string(member));
        }
        return std::nullopt;
    }
    const std::string what = "a list record for " + std::string(member);
    const std::int32_t listId = ObjectIdOf(*listRecord);
    Enter(listId, value.offset);
    const ClassView list = View(*listRecord, what);

    const Value* items = Member(list, "_items");
    const Value* size = Member(list, "_size");
    if (items == nullptr || size == nullptr) {
        ByteReader::Fail(list.offset, what + " with members _items and _size");
    }
    const PrimitiveValue* count = PrimitiveOf(*size, PrimitiveType::Int32);
    if (count == nullptr) {
        ByteReader::Fail(size->offset, "an Int32 _size in the list of " + std::string(member));
    }
    const Record* arrayRecord = Resolve(*items);
    if (arrayRecord == nullptr) {
        ByteReader::Fail(items->offset, "an element array for _items of " + std::string(member));
    }
    const std::int32_t arrayId = ObjectIdOf(*arrayRecord);
    Enter(arrayId, items->offset);
    const std::vector<Value>* elements = nullptr;
    std::int64_t slots = 0;
    // Two array forms are accepted: a one-dimensional BinaryArray of non-primitives and an
    // ArraySingleObject. In both, slots is the declared length, which is what _size is checked
    // against.
    if (const auto* binary = std::get_if<BinaryArray>(&arrayRecord->body)) {
        if (binary->arrayType != BinaryArrayType::Single || binary->lengths.size() != 1 ||
            binary->elementType.binaryType == BinaryType::Primitive) {
            ByteReader::Fail(
                arrayRecord->offset,
                "a one-dimensional array of records for _items of " + std::string(member));
        }
        elements = &binary->elements;
        slots = binary->lengths.front();
    } else if (const auto* single = std::get_if<ArraySingleObject>(&arrayRecord->body)) {
        elements = &single->elements;
        slots = single->length;
    } else {
        ByteReader::Fail(arrayRecord->offset,
                         "an element array for _items of " + std::string(member));
    }
    const std::int32_t wanted = count->AsInt32();
    // The array may be longer than the list. With 4 slots, a _size of 3 reads the first three and
    // ignores the last, 4 reads them all, and 5 or -1 is rejected.
    if (wanted < 0 || wanted > slots) {
        ByteReader::Fail(size->offset, "a _size from 0 to the array's length " + Number(slots) +
                                           " (it says " + Number(wanted) + ")");
    }

    std::vector<T> result;
    // Every element within the count is a record of its own, so the file has at least that many.
    result.reserve(static_cast<std::size_t>(std::min<std::int64_t>(wanted, elements->size())));
    std::int64_t slot = 0;
    for (const Value& element : *elements) {
        // Slots past the count are spare capacity and are not looked at, so they may hold null; a
        // null before that point is an error.
        if (slot >= wanted) {
            break;
        }
        const Record* record = Resolve(element);
        if (record == nullptr) {
            ByteReader::Fail(element.offset, "an element record of " + std::string(member) +
                                                 " at index " + Number(slot) + " (not null)");
        }
        const std::int32_t elementId = ObjectIdOf(*record);
        Enter(elementId, element.offset);
        result.push_back(ReadElement<T>(*record, member, slot));
        // Leaving after each element lets the same object stand in several slots. Two references
        // to one id give two separate copies in the result.
        Leave(elementId);
        ++slot;
    }
    Leave(arrayId);
    Leave(listId);
    return result;
}

// Members are matched by name, so the file may list them in any order and may have extra ones; a
// missing one is an error.
template <class T>
T SaveGraphReader::ReadElement(const Record& record, std::string_view member, std::int64_t index) {
    const ClassView view = View(record, "an element record of ", member);
    // Elements written as ClassWithId share the metadata record of an earlier element, so the name
    // search runs once for them and later elements reuse the positions.
    auto order = fieldOrder_.find(view.metadata);
    if (order == fieldOrder_.end()) {
        std::vector<int> positions;
        const auto& names = view.info->memberNames;
        for (std::string_view field : ElementSchema<T>::Fields) {
            const auto found = std::find(names.begin(), names.end(), field);
            if (found == names.end()) {
                ByteReader::Fail(view.metadata->offset, "a member " + std::string(field) +
                                                            " in the class record of " +
                                                            std::string(member) + " elements");
            }
            // If the schema fields are a, b, c and the file declares c, a, b, the positions become
            // 1, 2, 0.
            positions.push_back(static_cast<int>(found - names.begin()));
        }
        order = fieldOrder_.emplace(view.metadata, std::move(positions)).first;
    }
    T element;
    std::size_t field = 0;
    // Visit has to pass the members in the order of Fields, since the counter alone links each
    // target to its position and to its name in messages.
    ElementSchema<T>::Visit(element, [&](auto& target) {
        using F = std::decay_t<decltype(target)>;
        const Value& value = (*view.values)[static_cast<std::size_t>(order->second[field])];
        const auto fail = [&](std::string_view kind) {
            ByteReader::Fail(value.offset, std::string(kind) + " for " + std::string(member) + "[" +
                                               Number(index) + "]." +
                                               std::string(ElementSchema<T>::Fields[field]));
        };
        if constexpr (std::is_same_v<F, bool>) {
            const PrimitiveValue* primitive = PrimitiveOf(value, PrimitiveType::Boolean);
            if (primitive == nullptr) {
                fail("a Boolean");
            }
            target = primitive->AsBoolean();
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            const PrimitiveValue* primitive = PrimitiveOf(value, PrimitiveType::Int32);
            if (primitive == nullptr) {
                fail("an Int32");
            }
            target = primitive->AsInt32();
        } else {
            // This test comes before Resolve, which would return null for an inline primitive as
            // well and so let it pass as an absent string.
            if (value.Nested() == nullptr) {
                fail("a string or null");
            }
            const Record* text = Resolve(value);
            if (text == nullptr) {
                target = std::nullopt;
            } else if (const auto* string = std::get_if<BinaryObjectString>(&text->body)) {
                target = string->value;
            } else {
                fail("a string or null");
            }
        }
        ++field;
    });
    return element;
}

}  // namespace cauldron::nrbf
