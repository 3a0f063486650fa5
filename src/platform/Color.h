#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cauldron {

// A colour as four floats red, green, blue, alpha in 0..1, the form the game's records use.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Parses "#rrggbb" or "#rrggbbaa" (alpha 1 when absent); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // "#rrggbbaa", lower case, each channel rounded to the nearest of 256 steps.
    std::string ToHex() const;
    // The channel rounded to 0..255.
    static std::uint8_t ToByte(float channel);

    // Component-wise linear blend from a (t = 0) to b (t = 1).
    static Color Lerp(const Color& a, const Color& b, float t);

    bool operator==(const Color&) const = default;
};

}  // namespace cauldron
