/*
 * Expands the flat, index-linked table into a tree of Record objects that own their children.
 * ToRecords puts the header first and hands each top-level index to a TreeBuilder. Build makes one
 * record, Body picks its form by type, and Values calls Build again for a value that is itself a
 * record, so nested records are reached depth first through their parents. The table is only read,
 * and its text views are copied into strings on the way.
 */
#include "nrbf/RecordTable.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace cauldron::nrbf {

namespace {

// Copies the table into the tree of Record, record by record. The reader has bounded how deep
// records nest, which bounds the recursion here too.
class TreeBuilder {
  public:
    explicit TreeBuilder(const RecordTable& table) : t_(table) {}

    // The index must be a valid position in the table's records; it is not checked, and None would
    // reach past the end.
    Record Build(std::uint32_t index) const {
        const RecordTable::Entry& e = t_.records[index];
        Record record;
        record.offset = e.offset;
        // The search relies on the libraries being sorted by record index. With libraries for
        // records 4, 4 and 9, index 4 collects the first two, while index 5 lands on the one for 9
        // and the loop ends at once.
        auto library = std::lower_bound(
            t_.libraries.begin(), t_.libraries.end(), index,
            [](const RecordTable::Library& l, std::uint32_t r) { return l.record < r; });
        for (; library != t_.libraries.end() && library->record == index; ++library) {
            record.libraries.push_back(
                BinaryLibrary{library->libraryId, std::string(library->name)});
        }
        record.body = Body(e);
        return record;
    }

  private:
    RecordBody Body(const RecordTable::Entry& e) const {
        // The type decides what detail and number mean, so a case must use the table that belongs
        // to its type: the same detail would be a shape for a class record and a text for a
        // string.
        switch (e.type) {
            case RecordType::ClassWithMembersAndTypes: {
                ClassWithMembersAndTypes body;
                body.info = Info(e);
                body.memberTypes = MemberTypes(t_.shapes[e.detail]);
                body.libraryId = e.number;
                body.values = Values(e);
                return body;
            }
            case RecordType::SystemClassWithMembersAndTypes: {
                SystemClassWithMembersAndTypes body;
                body.info = Info(e);
                body.memberTypes = MemberTypes(t_.shapes[e.detail]);
                body.values = Values(e);
                return body;
            }
            case RecordType::ClassWithMembers:
                return ClassWithMembers{Info(e), e.number, Values(e)};
            case RecordType::SystemClassWithMembers:
                return SystemClassWithMembers{Info(e), Values(e)};
            // The shape this entry reuses is not copied; the tree keeps just the metadata id, as
            // the stream does.
            case RecordType::ClassWithId:
                return ClassWithId{e.objectId, e.number, Values(e)};
            case RecordType::BinaryObjectString:
                return BinaryObjectString{e.objectId, std::string(t_.texts[e.detail])};
            case RecordType::BinaryArray: {
                const RecordTable::ArrayShape& shape = t_.arrays[e.detail];
                BinaryArray body;
                body.objectId = e.objectId;
                body.arrayType = shape.arrayType;
                // Lengths and lower bounds lie side by side. With rank 2 and firstBound 6, the
                // lengths are bounds[6] and [7] and the lower bounds [8] and [9].
                const auto* bounds = t_.bounds.data() + shape.firstBound;
                body.lengths.assign(bounds, bounds + shape.rank);
                if (shape.lowerBounds) {
                    body.lowerBounds.assign(bounds + shape.rank, bounds + 2 * shape.rank);
                }
                body.elementType = Member(shape.elementType);
                body.elements = Values(e);
                return body;
            }
            case RecordType::ArraySinglePrimitive: {
                ArraySinglePrimitive body;
                body.objectId = e.objectId;
                // Here detail is the primitive type itself, not an index.
                body.primitiveType = static_cast<PrimitiveType>(e.detail);
                body.values.reserve(e.valueCount);
                // These elements are bare primitives without offsets, so they bypass Values.
                for (std::uint32_t i = 0; i < e.valueCount; ++i) {
                    body.values.push_back(Primitive(t_.values[e.firstValue + i]));
                }
                return body;
            }
            // The length comes from the entry and not from the number of elements, because a null
            // run is one element that covers several slots: a length of 5 may be one string and a
            // run of 4.
            case RecordType::ArraySingleObject:
                return ArraySingleObject{e.objectId, e.number, Values(e)};
            case RecordType::ArraySingleString:
                return ArraySingleString{e.objectId, e.number, Values(e)};
            case RecordType::MemberPrimitiveTyped:
                return MemberPrimitiveTyped{Primitive(t_.values[e.firstValue])};
            case RecordType::MemberReference:
                return MemberReference{e.number};
            case RecordType::ObjectNullMultiple:
                return ObjectNullMultiple{e.number};
            case RecordType::ObjectNullMultiple256:
                return ObjectNullMultiple256{static_cast<std::uint8_t>(e.number)};
            case RecordType::MessageEnd:
                return MessageEnd{};
            // The header and the libraries are held apart from the entries, which leaves
            // ObjectNull as the type for this branch.
            default:
                return ObjectNull{};
        }
    }

    ClassInfo Info(const RecordTable::Entry& e) const {
        const RecordTable::Shape& shape = t_.shapes[e.detail];
        ClassInfo info;
        info.objectId = e.objectId;
        info.name = shape.name;
        info.memberNames.reserve(shape.memberCount);
        for (std::uint32_t i = 0; i < shape.memberCount; ++i) {
            info.memberNames.emplace_back(t_.memberNames[shape.firstName + i]);
        }
        return info;
    }

    // Call this for typed shapes only: an untyped one has None as firstType, which is no position
    // in memberTypes.
    std::vector<MemberType> MemberTypes(const RecordTable::Shape& shape) const {
        std::vector<MemberType> types;
        types.reserve(shape.memberCount);
        for (std::uint32_t i = 0; i < shape.memberCount; ++i) {
            types.push_back(Member(t_.memberTypes[shape.firstType + i]));
        }
        return types;
    }

    static MemberType Member(const RecordTable::Type& type) {
        return MemberType{type.binaryType, type.primitiveType, std::string(type.className),
                          type.libraryId};
    }

    // For a Decimal, bits is a position in texts and means nothing outside the table, so the tree
    // gets 0 for bits and the text itself.
    PrimitiveValue Primitive(const RecordTable::Value& value) const {
        if (value.type == PrimitiveType::Decimal) {
            return PrimitiveValue{value.type, 0, std::string(t_.texts[value.bits])};
        }
        return PrimitiveValue{value.type, value.bits, {}};
    }

    std::vector<Value> Values(const RecordTable::Entry& e) const {
        std::vector<Value> values;
        values.reserve(e.valueCount);
        for (std::uint32_t i = 0; i < e.valueCount; ++i) {
            const RecordTable::Value& value = t_.values[e.firstValue + i];
            // The flag must be tested first, as it tells whether bits is a record index or a
            // primitive's raw value.
            if (value.isRecord) {
                values.emplace_back(std::make_unique<Record>(Build(value.RecordIndex())),
                                    value.offset);
            } else {
                values.emplace_back(Primitive(value), value.offset);
            }
        }
        return values;
    }

    // A reference, not a copy: the table must outlive the builder and stay unchanged while it
    // works.
    const RecordTable& t_;
};

}  // namespace

std::vector<Record> RecordTable::ToRecords() const {
    const TreeBuilder builder(*this);
    std::vector<Record> records;
    records.reserve(topLevel.size() + 1);
    // The header is no entry of the table, so it is added by hand, and first, because a stream
    // begins with it. The extra slot reserved above is for it.
    records.emplace_back(header);
    for (const std::uint32_t index : topLevel) {
        records.push_back(builder.Build(index));
    }
    return records;
}

}  // namespace cauldron::nrbf
