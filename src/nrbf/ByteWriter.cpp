/*
 * Grows the buffer ahead of the stream, trims it when it is handed over, and encodes strings and
 * characters on top of Room and Raw.
 */
#include "nrbf/ByteWriter.h"

#include <string>

#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

void ByteWriter::Grow(std::size_t size) {
    // With 256 bytes full and 300 more wanted, 512 leaves only 256 free, so the loop goes on to
    // 1024.
    std::size_t capacity = bytes_.size() < 256 ? 256 : bytes_.size() * 2;
    while (capacity - size_ < size) {
        capacity *= 2;
    }
    bytes_.resize(capacity);
}

std::vector<std::uint8_t> ByteWriter::Take() {
    // Cuts off the slack past size_, which is not part of the stream.
    bytes_.resize(size_);
    std::vector<std::uint8_t> out = std::move(bytes_);
    bytes_.clear();
    size_ = 0;
    return out;
}

void ByteWriter::String(std::string_view text) {
    // Seven bits a byte: ten bytes hold any size.
    std::uint8_t length[10];
    std::size_t used = 0;
    std::size_t rest = text.size();
    do {
        std::uint8_t part = rest & 0x7f;
        rest >>= 7;
        // The high bit says another byte follows: 300 becomes 0xac 0x02.
        if (rest != 0) {
            part |= 0x80;
        }
        length[used++] = part;
    } while (rest != 0);
    std::uint8_t* at = Room(used + text.size());
    std::memcpy(at, length, used);
    if (!text.empty()) {
        std::memcpy(at + used, text.data(), text.size());
    }
}

void ByteWriter::Char(char32_t codePoint) {
    std::string encoded;
    Utf8::Append(encoded, codePoint);
    Raw(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size());
}

}  // namespace cauldron::nrbf
