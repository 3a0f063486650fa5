/*
 * Holds the general string read, the character read, the count check and the failure paths of the
 * byte cursor. Failures end in Fail, which throws, so nothing after a failed check runs. The
 * offset in the error points at the place at fault, such as a length prefix, a count or the first
 * bad byte of a text.
 */
#include "nrbf/ByteReader.h"

#include "nrbf/DecodeFailure.h"
#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

void ByteReader::Fail(std::size_t offset, std::string expected) {
    throw DecodeFailure(DecodeError{offset, std::move(expected)});
}

void ByteReader::FailShort(std::size_t size, const char* what) const {
    Fail(at_, std::string(what) + " (" + std::to_string(size) + " bytes), but the file ends");
}

std::string_view ByteReader::AnyString(const char* what) {
    const std::size_t start = at_;
    std::uint32_t length = 0;
    // Each byte carries seven bits of the length, lowest first, and its top bit says that another
    // follows: 0xAC 0x02 gives 44 + (2 << 7) = 300. The check on the fifth byte also rejects a set
    // top bit, so the loop ends there at the latest.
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
    // Has to come before the view is made, which would otherwise reach past the end of the bytes.
    if (length > Remaining()) {
        Fail(start, "the length of " + std::string(what) + " within the " +
                        std::to_string(Remaining()) + " bytes left (it says " +
                        std::to_string(length) + ")");
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    // The cursor still stands at the first byte of the text, so adding the index of the bad byte
    // gives its offset in the file.
    const std::size_t invalid = Utf8::FirstInvalid(text);
    if (invalid != std::string_view::npos) {
        Fail(at_ + invalid, std::string(what) + " as valid UTF-8");
    }
    at_ += length;
    return text;
}

char32_t ByteReader::Char(const char* what) {
    Need(1, what);
    // A UTF-8 character takes at most four bytes, and fewer may be left near the end of the file.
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

void ByteReader::RequireRoom(std::int64_t count, std::size_t minimumSize, const char* what,
                             std::size_t countOffset) const {
    // Tested before the cast below, which would turn -1 into a huge unsigned number and report the
    // wrong fault.
    if (count < 0) {
        Fail(countOffset, "a count of " + std::string(what) + " that is not negative (it says " +
                              std::to_string(count) + ")");
    }
    if (static_cast<std::uint64_t>(count) * minimumSize > Remaining()) {
        Fail(countOffset, "a count of " + std::string(what) + " that the " +
                              std::to_string(Remaining()) + " bytes left can hold (it says " +
                              std::to_string(count) + ")");
    }
}

}  // namespace cauldron::nrbf
