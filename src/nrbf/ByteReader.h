#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

// A cursor over the bytes of a file that never reads past the end: every read names what it
// expects, and a short file or a malformed value stops decoding with that description and the
// offset (thrown as DecodeFailure, which the decoders turn into a returned DecodeError). The
// reads a file is made of are inline, and the description is a plain C string that is looked at
// only when a read fails.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return at_; }
    // Moves to a byte of the file (at most its end).
    void Seek(std::size_t at) { at_ = at < bytes_.size() ? at : bytes_.size(); }
    // Steps over `size` bytes.
    void Skip(std::size_t size, const char* what) {
        Need(size, what);
        at_ += size;
    }
    std::size_t Remaining() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    // The next byte without consuming it; the file must not be at its end.
    std::uint8_t Peek(const char* what) const {
        Need(1, what);
        return bytes_[at_];
    }

    std::uint8_t Byte(const char* what) {
        Need(1, what);
        return bytes_[at_++];
    }
    std::int32_t Int32(const char* what) {
        Need(4, what);
        const std::uint8_t* at = bytes_.data() + at_;
        at_ += 4;
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
            (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24));
    }
    // A little-endian unsigned integer of 1, 2, 4 or 8 bytes.
    std::uint64_t Fixed(std::size_t width, const char* what) {
        Need(width, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
        }
        at_ += width;
        return value;
    }
    // A length-prefixed UTF-8 string, as a view into the file's bytes.
    std::string_view String(const char* what) {
        // The ASCII texts that make up most of a save, with a length of one or two bytes (below
        // 16 KiB), are read here; longer lengths, other text and every fault go through the
        // general reader.
        const std::size_t left = Remaining();
        if (left >= 2) {
            std::size_t length = bytes_[at_];
            std::size_t prefix = 1;
            if (length >= 0x80) {
                if (bytes_[at_ + 1] >= 0x80) {
                    return AnyString(what);
                }
                length = (length & 0x7f) | (static_cast<std::size_t>(bytes_[at_ + 1]) << 7);
                prefix = 2;
            }
            if (length <= left - prefix) {
                const std::string_view text(
                    reinterpret_cast<const char*>(bytes_.data() + at_ + prefix), length);
                if (Utf8::IsAscii(text)) {
                    at_ += prefix + length;
                    return text;
                }
            }
        }
        return AnyString(what);
    }
    // One UTF-8 encoded character (the format's Char), as its code point.
    char32_t Char(const char* what);

    // Checks that `count` items of at least `minimumSize` bytes each can still follow, before
    // anyone reserves memory for them.
    void RequireRoom(std::int64_t count, std::size_t minimumSize, const char* what,
                     std::size_t countOffset) const;

    [[noreturn]] static void Fail(std::size_t offset, std::string expected);

  private:
    void Need(std::size_t size, const char* what) const {
        if (Remaining() < size) {
            FailShort(size, what);
        }
    }
    [[noreturn]] void FailShort(std::size_t size, const char* what) const;
    // String for any length and text, and for the faults.
    std::string_view AnyString(const char* what);

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace cauldron::nrbf
