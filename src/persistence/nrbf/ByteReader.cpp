/*
 * Moves one offset, at_, through the bytes and turns them into integers, strings and characters.
 * Each read checks the bytes left before it touches them and throws through Fail when they do not
 * suffice or do not form a valid value. The offset in that error points at the byte or count to
 * blame.
 */
#include "persistence/nrbf/ByteReader.h"

#include "persistence/nrbf/DecodeFailure.h"
#include "persistence/nrbf/Utf8.h"

namespace cauldron::nrbf {

void ByteReader::Fail(std::size_t offset, std::string expected) {
    throw DecodeFailure(DecodeError{offset, std::move(expected)});
}

void ByteReader::Need(std::size_t size, std::string_view what) const {
    if (Remaining() < size) {
        Fail(at_, std::string(what) + " (" + std::to_string(size) + " bytes), but the file ends");
    }
}

std::uint8_t ByteReader::Peek(std::string_view what) const {
    Need(1, what);
    return bytes_[at_];
}

std::uint8_t ByteReader::Byte(std::string_view what) {
    Need(1, what);
    return bytes_[at_++];
}

std::int32_t ByteReader::Int32(std::string_view what) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4, what)));
}

// The lowest byte comes first: the bytes 01 02 at width 2 give 0x0201, which is 513. A width above
// 8 would shift past the 64-bit value.
std::uint64_t ByteReader::Fixed(std::size_t width, std::string_view what) {
    Need(width, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
    }
    at_ += width;
    return value;
}

std::string ByteReader::String(std::string_view what) {
    const std::size_t start = at_;
    std::uint32_t length = 0;
    // Each byte gives seven bits, lowest group first, and its top bit says that another follows:
    // 0xAC 0x02 gives 44 + (2 << 7) = 300. A fifth byte with its top bit set is refused, so shift
    // never passes 28.
    for (int shift = 0;; shift += 7) {
        if (AtEnd()) {
            Fail(at_, "the length of " + std::string(what) + ", but the file ends");
        }
        const std::uint8_t part = bytes_[at_++];
        // The fifth byte may only carry the top bits of a 31-bit length.
        if (shift == 28 && (part & 0xf8) != 0) {
            Fail(at_ - 1, "the length of " + std::string(what) + " below 2^31");
        }
        length |= static_cast<std::uint32_t>(part & 0x7f) << shift;
        if ((part & 0x80) == 0) {
            break;
        }
    }
    // Checked before the string is built, so a false length can neither read past the end nor
    // allocate more than the file holds.
    if (length > Remaining()) {
        Fail(start, "the length of " + std::string(what) + " within the " +
                        std::to_string(Remaining()) + " bytes left (it says " +
                        std::to_string(length) + ")");
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    const std::size_t invalid = Utf8::FirstInvalid(text);
    if (invalid != std::string_view::npos) {
        Fail(at_ + invalid, std::string(what) + " as valid UTF-8");
    }
    at_ += length;
    return text;
}

char32_t ByteReader::Char(std::string_view what) {
    Need(1, what);
    // A UTF-8 character takes at most four bytes, so the decoder sees no more than that, or less
    // near the end.
    const std::string_view rest(reinterpret_cast<const char*>(bytes_.data() + at_),
                                Remaining() < 4 ? Remaining() : 4);
    std::size_t used = 0;
    char32_t codePoint = 0;
    if (!Utf8::Next(rest, used, codePoint)) {
        Fail(at_, std::string(what) + " as one valid UTF-8 character");
    }
    at_ += used;
    return codePoint;
}

void ByteReader::RequireRoom(std::int64_t count, std::size_t minimumSize, std::string_view what,
                             std::size_t countOffset) const {
    if (count < 0) {
        Fail(countOffset, "a count of " + std::string(what) + " that is not negative (it says " +
                              std::to_string(count) + ")");
    }
    // The product is taken in 64 bits. A count of zero passes even at the end of the file.
    if (static_cast<std::uint64_t>(count) * minimumSize > Remaining()) {
        Fail(countOffset, "a count of " + std::string(what) + " that the " +
                              std::to_string(Remaining()) + " bytes left can hold (it says " +
                              std::to_string(count) + ")");
    }
}

}  // namespace cauldron::nrbf
