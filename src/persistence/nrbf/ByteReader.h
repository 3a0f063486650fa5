#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cauldron::nrbf {

// A cursor over the bytes of a file that never reads past the end: every read names what it
// expects, and a short file or a malformed value stops decoding with that description and the
// offset (thrown as DecodeFailure, which the decoders turn into a returned DecodeError).
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return at_; }
    std::size_t Remaining() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    // The next byte without consuming it; the file must not be at its end.
    std::uint8_t Peek(std::string_view what) const;

    std::uint8_t Byte(std::string_view what);
    std::int32_t Int32(std::string_view what);
    // A little-endian unsigned integer of 1, 2, 4 or 8 bytes.
    std::uint64_t Fixed(std::size_t width, std::string_view what);
    // A length-prefixed UTF-8 string.
    std::string String(std::string_view what);
    // One UTF-8 encoded character (the format's Char), as its code point.
    char32_t Char(std::string_view what);

    // Checks that `count` items of at least `minimumSize` bytes each can still follow, before
    // anyone reserves memory for them.
    void RequireRoom(std::int64_t count, std::size_t minimumSize, std::string_view what,
                     std::size_t countOffset) const;

    [[noreturn]] static void Fail(std::size_t offset, std::string expected);

  private:
    void Need(std::size_t size, std::string_view what) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace cauldron::nrbf
