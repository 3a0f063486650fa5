/*
 * Converts colours between float channels and hex text, and blends them. Parsing divides each byte
 * by 255, and writing multiplies by 255 and rounds, so the bytes of a parsed text come back
 * unchanged.
 */
#include "platform/Color.h"

#include <algorithm>
#include <cmath>

namespace cauldron {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#')
        return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    // Alpha is preset to 1 because six digits fill just the first three channels.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // For "80", hi is 8 and lo is 0, giving 128 / 255, about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::uint8_t Color::ToByte(float channel) {
    // Clamping comes first because a channel outside 0..1 would not fit a byte; 0.5 becomes 127.5
    // and rounds up to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::string Color::ToHex() const {
    static const char* digits = "0123456789abcdef";
    std::string out = "#";
    for (float c : {r, g, b, a}) {
        const std::uint8_t v = ToByte(c);
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    // t is not clamped, so a value outside 0..1 runs on past a or b.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace cauldron
