#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cauldron::nrbf {

// UTF-8 checks and encoding shared by the binary reader and the canonical text. Valid means
// shortest form, no surrogate halves and nothing above U+10FFFF, as .NET's strict decoder wants.
class Utf8 {
  public:
    // The index of the first byte that does not start a valid character, or npos if all are valid.
    static std::size_t FirstInvalid(std::string_view text);

    // Decodes the character at `at`, moving `at` past it; returns false on an invalid sequence.
    static bool Next(std::string_view text, std::size_t& at, char32_t& codePoint);

    // Appends the code point, which must be a valid scalar value.
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace cauldron::nrbf
