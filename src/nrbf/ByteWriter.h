#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace cauldron::nrbf {

// Appends the format's primitives, little-endian, to a growing byte buffer, for streams written
// record by record (RecordWriter) and for the parts of a save that never change. Each write makes
// room once and stores through a pointer. The save writer's own loop writes through a plain
// pointer into an output sized beforehand instead, with no check of room at all.
class ByteWriter {
  public:
    void Byte(std::uint8_t value) { *Room(1) = value; }
    void Int32(std::int32_t value) { Fixed(static_cast<std::uint32_t>(value), 4); }
    void Fixed(std::uint64_t value, std::size_t width) {
        std::uint8_t* at = Room(width);
        for (std::size_t i = 0; i < width; ++i) {
            at[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    // A length-prefixed string; the caller has made sure the text is valid UTF-8.
    void String(std::string_view text);
    // One character as UTF-8 (the format's Char).
    void Char(char32_t codePoint);
    // Bytes as they are, for parts of a stream that never change.
    void Raw(const std::uint8_t* data, std::size_t size) {
        if (size != 0) {
            std::memcpy(Room(size), data, size);
        }
    }

    // The bytes written so far; the writer is empty afterwards.
    std::vector<std::uint8_t> Take();

  private:
    std::uint8_t* Room(std::size_t size) {
        if (bytes_.size() - size_ < size) {
            Grow(size);
        }
        std::uint8_t* at = bytes_.data() + size_;
        size_ += size;
        return at;
    }
    void Grow(std::size_t size);

    // Sized ahead of what is written: `size_` is the end of the stream.
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

}  // namespace cauldron::nrbf
