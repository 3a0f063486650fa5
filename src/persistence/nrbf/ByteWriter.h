#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cauldron::nrbf {

// Appends the format's primitives, little-endian, to a growing byte buffer.
class ByteWriter {
  public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Int32(std::int32_t value) { Fixed(static_cast<std::uint32_t>(value), 4); }
    void Fixed(std::uint64_t value, std::size_t width);
    // A length-prefixed string; the caller has made sure the text is valid UTF-8.
    void String(std::string_view text);
    // One character as UTF-8 (the format's Char).
    void Char(char32_t codePoint);

    std::vector<std::uint8_t>& Bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace cauldron::nrbf
