/*
 * Forwards encoding to SaveGraphWriter and decoding to SaveReader; either way the caller gets the
 * result or an error value.
 */
#include "nrbf/SaveCodec.h"

#include "nrbf/SaveGraphWriter.h"
#include "nrbf/SaveReader.h"

namespace cauldron::nrbf {

std::variant<std::vector<std::uint8_t>, EncodeError> SaveCodec::Encode(const Save& save) {
    return SaveGraphWriter::Write(save);
}

std::variant<Save, DecodeError> SaveCodec::Decode(std::span<const std::uint8_t> bytes) {
    return SaveReader::Read(bytes);
}

}  // namespace cauldron::nrbf
