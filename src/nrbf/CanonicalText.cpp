/*
 * Turns a Save into lines of text and back. Both directions walk the lists through
 * SaveSchema::VisitLists and the elements through ElementSchema, so keys come in the same order
 * when printing and when parsing. Parsing first splits the whole text into lines, then consumes
 * them in order through one cursor, next_, checking each against the key due at that point. The
 * first mismatch throws a TextFailure, which Parse catches and returns as a TextError.
 */
#include "nrbf/CanonicalText.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "nrbf/SaveSchema.h"
#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

namespace {

// Parsing stops at the first bad line; the message travels out as this.
struct TextFailure {
    TextError error;
};

// Lines count from 1. Once Line() has advanced next_, that index is also the number of the line
// just read, so most callers pass it unchanged.
[[noreturn]] void Fail(std::size_t line, std::string message) {
    throw TextFailure{TextError{line, std::move(message)}};
}

// The whole text has to be the number: from_chars skips no spaces and takes no plus sign, and the
// check of stop refuses "12x". A number too large for 64 bits gives nullopt as well.
std::optional<std::int64_t> ParseInteger(std::string_view text, bool allowSign) {
    if (text.empty() || (!allowSign && text.front() == '-')) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Holds views into the caller's text, not copies, so that text must outlive the parser.
class Parser {
  public:
    explicit Parser(std::string_view text) {
        std::size_t start = 0;
        // A final newline opens no further line: "a\nb\n" and "a\nb" both give two. Empty lines in
        // between are kept, so the numbers in errors match the text.
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            lines_.push_back(line);
            start = end + 1;
        }
    }

    Save Run() {
        Save save;
        // T is the element type inside the optional vector; it selects the ElementSchema that
        // ReadList follows.
        SaveSchema::VisitLists(save, [this](std::string_view member, auto& list) {
            using T = typename std::decay_t<decltype(list)>::value_type::value_type;
            ReadList<T>(member, list);
        });
        // next_ equals the number of lines consumed, so next_ + 1 names the first one left over.
        if (next_ < lines_.size()) {
            Fail(next_ + 1, "a line after the last member PotioneInventoryData");
        }
        return save;
    }

  private:
    std::string_view Line(std::string_view wanted) {
        if (next_ >= lines_.size()) {
            Fail(next_ + 1, "the text ends where " + std::string(wanted) + " was expected");
        }
        return lines_[next_++];
    }

    template <class T>
    void ReadList(std::string_view member, std::optional<std::vector<T>>& list) {
        const std::string countKey = std::string(member) + ".Count=";
        const std::string_view line = Line(countKey + "N or " + std::string(member) + "=null");
        // A null list and an empty one stay distinct: "=null" clears the optional, while
        // ".Count=0" leaves a vector without elements.
        if (line == std::string(member) + "=null") {
            list = std::nullopt;
            return;
        }
        if (!line.starts_with(countKey)) {
            Fail(next_, "expected " + countKey + "N or " + std::string(member) + "=null");
        }
        const auto count = ParseInteger(line.substr(countKey.size()), false);
        const std::size_t fields = ElementSchema<T>::Fields.size();
        const std::size_t left = lines_.size() - next_;
        if (!count) {
            Fail(next_, "a count that is a non-negative decimal number");
        }
        // Every element takes one line per field, so a count the remaining lines cannot fill is
        // refused before reserve asks for memory. With 2 fields and 5 lines left, a count of 2
        // passes and 3 fails. Dividing avoids the overflow that count times fields could cause,
        // and the cast keeps the value because a minus sign was refused above.
        if (static_cast<std::uint64_t>(*count) > left / fields) {
            Fail(next_, CountError(member, *count, left));
        }
        list.emplace();
        list->reserve(static_cast<std::size_t>(*count));
        for (std::int64_t i = 0; i < *count; ++i) {
            T element;
            // Steps through the names in Fields alongside the visit, so both must list the fields
            // in the same order. The type of each field picks its ReadValue overload.
            std::size_t field = 0;
            ElementSchema<T>::Visit(element, [&](auto& value) {
                const std::string key = std::string(member) + "[" + std::to_string(i) + "]." +
                                        std::string(ElementSchema<T>::Fields[field++]) + "=";
                const std::string_view text = Line(key);
                if (!text.starts_with(key)) {
                    Fail(next_, "expected " + key + "...");
                }
                ReadValue(text.substr(key.size()), value);
            });
            list->push_back(std::move(element));
        }
    }

    static std::string CountError(std::string_view member, std::int64_t count, std::size_t left) {
        return std::string(member) + ".Count=" + std::to_string(count) + " but only " +
               std::to_string(left) + " lines follow";
    }

    void ReadValue(std::string_view text, bool& value) {
        if (text == "true" || text == "false") {
            value = text == "true";
            return;
        }
        Fail(next_, "a flag: true or false");
    }

    void ReadValue(std::string_view text, std::int32_t& value) {
        // Parsed in 64 bits so that the range can be checked before narrowing: 2147483648 parses,
        // then fails here instead of wrapping to a negative number.
        const auto number = ParseInteger(text, true);
        if (!number || *number < INT32_MIN || *number > INT32_MAX) {
            Fail(next_, "a 32-bit decimal integer");
        }
        value = static_cast<std::int32_t>(*number);
    }

    void ReadValue(std::string_view text, std::optional<std::string>& value) {
        // Without quotes this is the absent text; "null" in quotes is a text of four letters.
        if (text == "null") {
            value = std::nullopt;
            return;
        }
        // The size check matters for a lone quote, which is both front and back and would make
        // size() - 2 wrap around.
        if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
            Fail(next_, "null or a text in double quotes");
        }
        text = text.substr(1, text.size() - 2);
        // Checked once for the whole text, so the loop below can copy multi-byte characters byte
        // by byte.
        if (Utf8::FirstInvalid(text) != std::string_view::npos) {
            Fail(next_, "a text in valid UTF-8");
        }
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // Where char is signed, the bytes of multi-byte characters are negative and would pass
            // for control characters below 0x20.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                Fail(next_, "control characters written as escapes");
            }
            // The enclosing quotes are gone and an escaped quote is consumed by the switch below,
            // so one met here is bare.
            if (c == '"') {
                Fail(next_, "a double quote inside a text written as \\\"");
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            // Reached when the closing quote follows a single backslash, as in "abc\", where
            // nothing is left to escape.
            if (++i == text.size()) {
                Fail(next_, "an escape after the backslash");
            }
            switch (text[i]) {
                case '\\':
                    out.push_back('\\');
                    break;
                case '"':
                    out.push_back('"');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    char32_t code = 0;
                    for (int k = 0; k < 4; ++k) {
                        // Running out of text gives -1, the same as a character that is no hex
                        // digit, so both end in one error.
                        const int digit = i + 1 < text.size() ? HexDigit(text[++i]) : -1;
                        if (digit < 0) {
                            Fail(next_, "four hex digits after \\u");
                        }
                        code = code * 16 + static_cast<char32_t>(digit);
                    }
                    // Surrogate halves have no valid UTF-8 form. Four digits reach only 0xffff, so
                    // characters beyond that have to stand in the text as raw UTF-8.
                    if (code >= 0xd800 && code <= 0xdfff) {
                        Fail(next_, "a \\u escape that is not a surrogate half");
                    }
                    Utf8::Append(out, code);
                    break;
                }
                default:
                    Fail(next_, "one of the escapes \\\\ \\\" \\n \\r \\t \\uXXXX");
            }
        }
        value = std::move(out);
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

}  // namespace

// Works on bytes: those from 0x80 up fall through to the plain copy, which leaves multi-byte
// characters whole.
void CanonicalText::AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\u00";
                    out.push_back(Hex[byte >> 4]);
                    out.push_back(Hex[byte & 0xf]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

std::string CanonicalText::Print(const Save& save) {
    std::string out;
    SaveSchema::VisitLists(save, [&out](std::string_view member, const auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type::value_type;
        out += member;
        if (!list) {
            out += "=null\n";
            return;
        }
        // Piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
        out += ".Count=";
        out += std::to_string(list->size());
        out.push_back('\n');
        for (std::size_t i = 0; i < list->size(); ++i) {
            std::size_t field = 0;
            ElementSchema<T>::Visit((*list)[i], [&](const auto& value) {
                using F = std::decay_t<decltype(value)>;
                out += member;
                out.push_back('[');
                out += std::to_string(i);
                out += "].";
                out += ElementSchema<T>::Fields[field++];
                out.push_back('=');
                // The choice is made at compile time because the branches do not compile for each
                // other's types: a bool cannot be dereferenced as the optional text is.
                if constexpr (std::is_same_v<F, bool>) {
                    out += value ? "true" : "false";
                } else if constexpr (std::is_same_v<F, std::int32_t>) {
                    out += std::to_string(value);
                } else if (value) {
                    AppendQuoted(out, *value);
                } else {
                    out += "null";
                }
                out.push_back('\n');
            });
        }
    });
    return out;
}

std::variant<Save, TextError> CanonicalText::Parse(std::string_view text) {
    try {
        // Only TextFailure becomes a returned error; other exceptions, such as a failed
        // allocation, pass through to the caller.
        return Parser(text).Run();
    } catch (const TextFailure& failure) {
        return failure.error;
    }
}

}  // namespace cauldron::nrbf
