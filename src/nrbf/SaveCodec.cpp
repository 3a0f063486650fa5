#include "nrbf/SaveCodec.h"

#include "nrbf/DecodeFailure.h"
#include "nrbf/RecordReader.h"
#include "nrbf/SaveGraphReader.h"
#include "nrbf/SaveGraphWriter.h"

namespace cauldron::nrbf {

std::variant<std::vector<std::uint8_t>, EncodeError> SaveCodec::Encode(const Save& save) {
    return SaveGraphWriter::Write(save);
}

std::variant<Save, DecodeError> SaveCodec::Decode(std::span<const std::uint8_t> bytes) {
    auto table = RecordReader::ReadTable(bytes);
    if (auto* error = std::get_if<DecodeError>(&table)) {
        return std::move(*error);
    }
    try {
        return SaveGraphReader::Read(std::get<RecordTable>(table));
    } catch (const DecodeFailure& failure) {
        return failure.Error();
    }
}

}  // namespace cauldron::nrbf
