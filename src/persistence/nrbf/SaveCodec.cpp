/*
 * Turns a Save into the bytes of a record stream and back, with a vector of Records as the middle
 * step in both directions. Encoding first checks list sizes and text, then builds the records and
 * writes them out. Decoding parses the bytes into records and then reads the Save from those. Its
 * first stage returns a DecodeError in a variant, while the second throws DecodeFailure, which is
 * caught here, so the caller gets both as the same error type.
 */
#include "persistence/nrbf/SaveCodec.h"

#include <string>
#include <type_traits>

#include "persistence/nrbf/DecodeFailure.h"
#include "persistence/nrbf/RecordReader.h"
#include "persistence/nrbf/RecordWriter.h"
#include "persistence/nrbf/SaveGraphReader.h"
#include "persistence/nrbf/SaveGraphWriter.h"
#include "persistence/nrbf/SaveSchema.h"
#include "persistence/nrbf/Utf8.h"

namespace cauldron::nrbf {

namespace {

// The first text of the Save that the file could not carry, or an empty message.
std::string FirstUnwritableText(const Save& save) {
    std::string problem;
    SaveSchema::VisitLists(save, [&](std::string_view member, const auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type::value_type;
        if (!problem.empty() || !list) {
            return;
        }
        // The graph reader takes _size as an Int32, so a list longer than 2147483647 elements
        // could not be read back.
        if (list->size() > static_cast<std::size_t>(INT32_MAX)) {
            problem = std::string(member) + " has more elements than a list can hold";
            return;
        }
        for (std::size_t i = 0; i < list->size() && problem.empty(); ++i) {
            // Has to advance on every call of the visitor, text field or not, or Fields[field]
            // would name the wrong field. A fault in the third visited field is reported with
            // Fields[2].
            std::size_t field = 0;
            ElementSchema<T>::Visit((*list)[i], [&](const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>,
                                             std::optional<std::string>>) {
                    if (problem.empty() && value &&
                        (value->size() > static_cast<std::size_t>(INT32_MAX) ||
                         Utf8::FirstInvalid(*value) != std::string_view::npos)) {
                        problem = std::string(member) + "[" + std::to_string(i) + "]." +
                                  std::string(ElementSchema<T>::Fields[field]) +
                                  " is not valid UTF-8 text";
                    }
                }
                ++field;
            });
        }
    });
    return problem;
}

}  // namespace

std::variant<std::vector<std::uint8_t>, EncodeError> SaveCodec::Encode(const Save& save) {
    if (std::string problem = FirstUnwritableText(save); !problem.empty()) {
        return EncodeError{std::move(problem)};
    }
    const std::vector<Record> records = SaveGraphWriter::Build(save);
    return RecordWriter::Write(records);
}

std::variant<Save, DecodeError> SaveCodec::Decode(std::span<const std::uint8_t> bytes) {
    auto records = RecordReader::Read(bytes);
    if (auto* error = std::get_if<DecodeError>(&records)) {
        return std::move(*error);
    }
    try {
        return SaveGraphReader::Read(std::get<std::vector<Record>>(records));
    } catch (const DecodeFailure& failure) {
        return failure.Error();
    }
}

}  // namespace cauldron::nrbf
