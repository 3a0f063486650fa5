#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/nrbf/Record.h"
#include "persistence/nrbf/SaveData.h"

namespace cauldron::nrbf {

// Maps the records of a checked stream (RecordReader's output) onto a Save. It goes by member
// names, not positions or class names, so files of other writers load: members in another order,
// other class and library names, strings shared across lists, references in either direction,
// a full class record per element, null padding past the count, ArraySingleObject arrays. What it
// cannot map stops it with the offset and what it expected there (thrown as DecodeFailure).
class SaveGraphReader {
  public:
    static Save Read(std::span<const Record> records);

  private:
    // A class record seen through its metadata: ClassWithId borrows names and types from the
    // record it points at.
    struct ClassView {
        const ClassInfo* info = nullptr;
        const std::vector<MemberType>* memberTypes = nullptr;
        const std::vector<Value>* values = nullptr;
        const Record* metadata = nullptr;
        std::int32_t objectId = 0;
        std::size_t offset = 0;
    };

    void Index(const Record& record);
    void IndexValues(const std::vector<Value>& values);
    // `what` and `member` together say what the record should have been, should it not be one.
    ClassView View(const Record& record, std::string_view what, std::string_view member = {}) const;
    const Value* Member(const ClassView& view, std::string_view name) const;
    // The record a value stands for: itself, or what its reference points at; null for ObjectNull.
    const Record* Resolve(const Value& value) const;
    void Enter(std::int32_t objectId, std::size_t offset);
    void Leave(std::int32_t objectId);

    template <class T>
    std::optional<std::vector<T>> ReadList(const Value& value, std::string_view member);
    template <class T>
    T ReadElement(const Record& record, std::string_view member, std::int64_t index);

    std::unordered_map<std::int32_t, const Record*> objects_;
    std::vector<std::int32_t> open_;
    // Field positions per metadata record, so that a thousand elements sharing one class record
    // look their names up once.
    std::unordered_map<const Record*, std::vector<int>> fieldOrder_;
};

}  // namespace cauldron::nrbf
