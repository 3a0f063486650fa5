/*
 * Turns a Save into a flat sequence of records in three passes over the same lists. The first
 * fills the root's members and gives each list that is there an id, the second draws the array ids
 * and writes the list records, and the third writes the arrays with their elements inlined.
 * References to lists and arrays point forward, so their ids are drawn before the records that
 * carry them exist. The counter and the text table belong to one writer per Build call, and the
 * order in which ids are drawn decides the numbers in the output.
 */
#include "persistence/nrbf/SaveGraphWriter.h"

#include <type_traits>

#include "persistence/nrbf/SaveSchema.h"

namespace cauldron::nrbf {

namespace {

constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;

// The library name inside the inner brackets belongs to the element type, so the list can be
// written as a system class although its elements come from the library.
std::string ListClassName(std::string_view element) {
    return "System.Collections.Generic.List`1[[" + std::string(element) + ", " +
           std::string(SaveSchema::LibraryName) + "]]";
}

Value Reference(std::int32_t id) {
    return Value::Of(Record(MemberReference{id}));
}

}  // namespace

// Doubles from 4 until the count fits: 1 to 4 give 4, 5 gives 8 and 9 gives 16. The 64-bit counter
// matters past 1,073,741,824 elements, where the next doubling is 2,147,483,648 and would overflow
// a 32-bit one.
std::int32_t SaveGraphWriter::CapacityAfterAdds(std::size_t count) {
    if (count == 0) {
        return 0;
    }
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(count)) {
        capacity *= 2;
    }
    // List<T> stops doubling at the largest array it can make, as the count does.
    return capacity > INT32_MAX ? static_cast<std::int32_t>(count)
                                : static_cast<std::int32_t>(capacity);
}

std::vector<Record> SaveGraphWriter::Build(const Save& save) {
    SaveGraphWriter writer;
    std::vector<Record> records;
    records.emplace_back(SerializationHeader{RootId, -1, 1, 0});

    ClassWithMembersAndTypes root;
    root.info.objectId = RootId;
    root.info.name = SaveSchema::RootClassName;
    root.libraryId = LibraryId;
    // Ids 1 and 2 are assigned by hand, so the counter must stand at 3 before the first id is
    // drawn. With two lists present, the lists get 3 and 4, their arrays 5 and 6, and the first
    // element -7.
    writer.next_ = LibraryId + 1;
    std::vector<std::int32_t> listIds;
    SaveSchema::VisitLists(save, [&](std::string_view member, const auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type::value_type;
        // Name, type and value are pushed for absent lists too, so the three vectors stay parallel
        // and the root's shape does not depend on which lists are there.
        root.info.memberNames.emplace_back(member);
        root.memberTypes.push_back(
            MemberType{BinaryType::SystemClass, {}, ListClassName(ElementSchema<T>::ClassName), 0});
        if (list) {
            listIds.push_back(writer.next_++);
            root.values.push_back(Reference(listIds.back()));
        } else {
            root.values.push_back(Value::Of(Record(ObjectNull{})));
        }
    });
    Record rootRecord(std::move(root));
    rootRecord.libraries.push_back(BinaryLibrary{LibraryId, std::string(SaveSchema::LibraryName)});
    records.push_back(std::move(rootRecord));

    // Breadth first, as .NET walks the graph: all list records, then all their arrays.
    std::vector<std::int32_t> arrayIds;
    // listIds has entries only for lists that are there, so the index moves only inside the
    // branch; counting an absent list would pair the next one with the wrong id.
    std::size_t index = 0;
    SaveSchema::VisitLists(save, [&](std::string_view, const auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type::value_type;
        if (list) {
            arrayIds.push_back(writer.next_++);
            records.push_back(writer.ListRecord<T>(listIds[index], arrayIds[index], list->size()));
            ++index;
        }
    });
    index = 0;
    SaveSchema::VisitLists(save, [&](std::string_view, const auto& list) {
        if (list) {
            records.push_back(writer.ArrayRecord(arrayIds[index++], *list));
        }
    });
    records.emplace_back(MessageEnd{});
    return records;
}

// The values must follow the order of the names _items, _size and _version. _size holds the real
// count while the array is as long as the capacity, so it alone tells elements from padding.
template <class T>
Record SaveGraphWriter::ListRecord(std::int32_t listId, std::int32_t arrayId, std::size_t count) {
    SystemClassWithMembersAndTypes list;
    list.info = ClassInfo{
        listId, ListClassName(ElementSchema<T>::ClassName), {"_items", "_size", "_version"}};
    list.memberTypes = {
        MemberType{
            BinaryType::Class, {}, std::string(ElementSchema<T>::ClassName) + "[]", LibraryId},
        MemberType::Primitive(PrimitiveType::Int32), MemberType::Primitive(PrimitiveType::Int32)};
    const auto size = static_cast<std::int32_t>(count);
    list.values.push_back(Reference(arrayId));
    list.values.push_back(Value::Raw(PrimitiveValue::Int32(size)));
    // One Add per element: the change counter of a list built that way.
    list.values.push_back(Value::Raw(PrimitiveValue::Int32(size)));
    return Record(std::move(list));
}

template <class T>
Record SaveGraphWriter::ArrayRecord(std::int32_t arrayId, const std::vector<T>& list) {
    BinaryArray array;
    array.objectId = arrayId;
    array.arrayType = BinaryArrayType::Single;
    const std::int32_t capacity = CapacityAfterAdds(list.size());
    array.lengths = {capacity};
    array.elementType =
        MemberType{BinaryType::Class, {}, std::string(ElementSchema<T>::ClassName), LibraryId};
    array.elements.reserve(static_cast<std::size_t>(capacity));
    // Zero means that no full class record has been written yet; ElementRecord replaces it with
    // the first element's id. Being local, it makes each array start with a full record of its
    // own.
    std::int32_t metadataId = 0;
    for (const T& element : list) {
        array.elements.push_back(Value::Of(ElementRecord(element, metadataId)));
    }
    const T empty{};
    // Five elements give a capacity of 8, so three default records follow, drawing ids as real
    // elements do. An empty list has capacity 0 and gets neither padding nor a full class record.
    for (std::size_t slot = list.size(); slot < static_cast<std::size_t>(capacity); ++slot) {
        array.elements.push_back(Value::Of(ElementRecord(empty, metadataId)));
    }
    return Record(std::move(array));
}

template <class T>
Record SaveGraphWriter::ElementRecord(const T& element, std::int32_t& metadataId) {
    // Drawn before the fields are visited, so an element's id comes ahead of those of its new
    // texts: element -7 is followed by text 8.
    const std::int32_t objectId = -(next_++);
    std::vector<Value> values;
    values.reserve(ElementSchema<T>::Fields.size());
    ElementSchema<T>::Visit(element, [&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<F, bool>) {
            values.push_back(Value::Raw(PrimitiveValue::Boolean(field)));
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            values.push_back(Value::Raw(PrimitiveValue::Int32(field)));
        } else {
            values.push_back(Text(field));
        }
    });
    if (metadataId != 0) {
        return Record(ClassWithId{objectId, metadataId, std::move(values)});
    }
    metadataId = objectId;
    ClassWithMembersAndTypes full;
    full.info.objectId = objectId;
    full.info.name = ElementSchema<T>::ClassName;
    full.info.memberNames.assign(ElementSchema<T>::Fields.begin(), ElementSchema<T>::Fields.end());
    // Visits the fields in the same order and with the same type tests as the value pass above. A
    // field type handled in one must be handled in the other, or types and values no longer match.
    ElementSchema<T>::Visit(element, [&](const auto& field) {
        using F = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<F, bool>) {
            full.memberTypes.push_back(MemberType::Primitive(PrimitiveType::Boolean));
        } else if constexpr (std::is_same_v<F, std::int32_t>) {
            full.memberTypes.push_back(MemberType::Primitive(PrimitiveType::Int32));
        } else {
            full.memberTypes.push_back(MemberType::String());
        }
    });
    full.libraryId = LibraryId;
    full.values = std::move(values);
    return Record(std::move(full));
}

// An absent text becomes a null record, while an empty one is a text like any other. The keys of
// strings_ are views into the Save's own strings, so these must stay alive and unchanged while
// Build runs.
Value SaveGraphWriter::Text(const std::optional<std::string>& text) {
    if (!text) {
        return Value::Of(Record(ObjectNull{}));
    }
    // Offers the id a new text would get; the counter moves only if the text was in fact new, so a
    // repeated one uses up no id.
    const auto [known, inserted] = strings_.emplace(*text, next_);
    if (!inserted) {
        return Reference(known->second);
    }
    return Value::Of(Record(BinaryObjectString{next_++, *text}));
}

}  // namespace cauldron::nrbf
