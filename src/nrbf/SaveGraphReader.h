#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "nrbf/RecordTable.h"
#include "nrbf/SaveData.h"
#include "nrbf/SaveSchema.h"

namespace cauldron::nrbf {

// Maps the records of a checked stream (RecordReader's table) onto a Save. It goes by member
// names, not positions or class names, so files of other writers load: members in another order,
// other class and library names, strings shared across lists, references in either direction,
// a full class record per element, null padding past the count, ArraySingleObject arrays. What it
// cannot map stops it with the offset and what it expected there (thrown as DecodeFailure).
class SaveGraphReader {
  public:
    static Save Read(const RecordTable& table);

  private:
    // A class record seen through its metadata: ClassWithId borrows names and types from the
    // record it points at.
    struct ClassView {
        const RecordTable::Shape* shape = nullptr;
        std::uint32_t firstValue = 0;
        std::int32_t objectId = 0;
        std::size_t offset = 0;
    };

    // Where each field of an element type sits among the members of one class record, so that
    // a thousand elements sharing that record look their names up once.
    template <class T>
    struct FieldOrder {
        const RecordTable::Shape* shape = nullptr;
        std::array<std::uint32_t, ElementSchema<T>::Fields.size()> positions{};
    };

    explicit SaveGraphReader(const RecordTable& table) : t_(table) {}

    // `what` and `member` together say what the record should have been, should it not be one.
    ClassView View(std::uint32_t record, std::string_view what, std::string_view member = {}) const;
    const RecordTable::Value* Member(const ClassView& view, std::string_view name) const;
    // The record a value stands for: itself, or what its reference points at; None for
    // ObjectNull and for raw values.
    std::uint32_t Resolve(const RecordTable::Value& value) const;
    // A primitive of the wanted type, written raw or as MemberPrimitiveTyped.
    const RecordTable::Value* PrimitiveOf(const RecordTable::Value& value,
                                          PrimitiveType type) const;
    std::int32_t ObjectIdOf(std::uint32_t record) const;
    void Enter(std::int32_t objectId, std::size_t offset);
    void Leave(std::int32_t objectId);

    template <class T>
    std::optional<std::vector<T>> ReadList(const RecordTable::Value& value,
                                           std::string_view member);
    // Fills `element`, a default one, from the element record.
    template <class T>
    void ReadElement(std::uint32_t record, std::string_view member, std::int64_t index,
                     FieldOrder<T>& order, T& element);

    const RecordTable& t_;
    std::vector<std::int32_t> open_;
};

}  // namespace cauldron::nrbf
