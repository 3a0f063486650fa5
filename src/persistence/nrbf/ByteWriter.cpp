/*
 * Splits integers into bytes, lowest first, and writes strings behind a length in groups of seven
 * bits.
 */
#include "persistence/nrbf/ByteWriter.h"

#include <string>

#include "persistence/nrbf/Utf8.h"

namespace cauldron::nrbf {

void ByteWriter::Fixed(std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::String(std::string_view text) {
    std::size_t length = text.size();
    // The body runs once even for an empty text, which still needs its zero length byte. A length
    // of 300 becomes 0xAC 0x02.
    do {
        std::uint8_t part = length & 0x7f;
        length >>= 7;
        if (length != 0) {
            part |= 0x80;
        }
        bytes_.push_back(part);
    } while (length != 0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ByteWriter::Char(char32_t codePoint) {
    std::string encoded;
    Utf8::Append(encoded, codePoint);
    bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
}

}  // namespace cauldron::nrbf
