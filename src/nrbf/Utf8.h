#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cauldron::nrbf {

// UTF-8 checks and encoding shared by the binary reader and the canonical text. Valid means
// shortest form, no surrogate halves and nothing above U+10FFFF, as .NET's strict decoder wants.
class Utf8 {
  public:
    // The index of the first byte that does not start a valid character, or npos if all are valid.
    static std::size_t FirstInvalid(std::string_view text) {
        return IsAscii(text) ? std::string_view::npos : FirstInvalidOfAny(text);
    }

    // Whether every byte is below 0x80, as in most of a save's text: eight at a time.
    static bool IsAscii(std::string_view text) {
        const char* at = text.data();
        std::size_t left = text.size();
        std::uint64_t any = 0;
        for (; left >= 8; left -= 8, at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, 8);
            any |= word;
        }
        for (; left > 0; --left, ++at) {
            any |= static_cast<unsigned char>(*at);
        }
        return (any & 0x8080808080808080ull) == 0;
    }

    // FirstInvalid for text that is not all ASCII.
    static std::size_t FirstInvalidOfAny(std::string_view text);

    // Decodes the character at `at`, moving `at` past it; returns false on an invalid sequence.
    static bool Next(std::string_view text, std::size_t& at, char32_t& codePoint);

    // Appends the code point, which must be a valid scalar value.
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace cauldron::nrbf
