/*
 * Decodes, checks and encodes UTF-8 one character at a time. The scan for bad bytes steps over
 * ASCII itself and hands other lead bytes to the decoder, whose position on failure is the index
 * it reports. Nothing is kept between calls.
 */
#include "nrbf/Utf8.h"

namespace cauldron::nrbf {

// Needs `at` below text.size(), since the lead byte is read unchecked. On failure `at` stays put,
// but codePoint may hold a partial value.
bool Utf8::Next(std::string_view text, std::size_t& at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    // 0xc0 and 0xc1 are left out because they could only spell values below 0x80.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
        minimum = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        minimum = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return false;
    }
    // Must precede the loop, which reads length - 1 bytes past the lead.
    if (text.size() - at < length) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xc0) != 0x80) {
            return false;
        }
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    // The lead alone cannot rule these out: e0 9f bf gives 0x7ff, under the three-byte minimum
    // 0x800, and ed a0 80 gives the surrogate 0xd800.
    if (codePoint < minimum || codePoint > 0x10ffff ||
        (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
        return false;
    }
    at += length;
    return true;
}

std::size_t Utf8::FirstInvalidOfAny(std::string_view text) {
    std::size_t at = 0;
    char32_t ignored = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        if (!Next(text, at, ignored)) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Nothing is checked here: a surrogate would come out as three bytes that Next refuses.
void Utf8::Append(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
    } else if (codePoint < 0x10000) {
        // For example, 0x20ac becomes e2 82 ac.
        out.push_back(static_cast<char>(0xe0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
    }
}

}  // namespace cauldron::nrbf
