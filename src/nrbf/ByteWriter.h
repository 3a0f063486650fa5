#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace cauldron::nrbf {

// Appends the format's primitives, little-endian, to a growing byte buffer. Each write makes room
// once and stores through a pointer: a save is tens of thousands of small values, and a capacity
// check per byte used to be a good part of the time an encode took.
class ByteWriter {
  public:
    // Room for `size` bytes before anything has to move, for writers that know their size roughly.
    void Reserve(std::size_t size) {
        if (bytes_.size() < size) {
            bytes_.resize(size);
        }
    }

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

    std::size_t Size() const { return size_; }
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
