/*
 * Measures how different two colours look and how they appear under a colour vision deficiency.
 * Each calculation first turns the stored sRGB channels into linear light, because the weights and
 * matrices hold only there. Difference then goes through Lab, Contrast through luminance, and
 * Simulate through a matrix and back to sRGB. Nothing is kept between calls.
 */
#include "platform/Perception.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cauldron {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

// Tritanopia leaves the switch for the final return, so a value outside the enum gets that matrix
// too.
const Matrix& MatrixOf(Perception::Deficiency deficiency) {
    switch (deficiency) {
        case Perception::Deficiency::Protanopia:
            return kProtanopia;
        case Perception::Deficiency::Deuteranopia:
            return kDeuteranopia;
        case Perception::Deficiency::Tritanopia:
            break;
    }
    return kTritanopia;
}

}  // namespace

const char* Perception::Name(Deficiency deficiency) {
    switch (deficiency) {
        case Deficiency::Protanopia:
            return "protanopia";
        case Deficiency::Deuteranopia:
            return "deuteranopia";
        case Deficiency::Tritanopia:
            break;
    }
    return "tritanopia";
}

double Perception::Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Perception::Encoded(double linear) {
    // Simulated colours can leave the range: pure green under protanopia gives red 1.052583 and
    // blue -0.048116, which become 1 and 0.
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

Perception::Lab Perception::ToLab(const Color& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    // Dividing x and z by the D65 white point brings white to about 1 on all three axes, so greys
    // get a and b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // A straight line replaces the cube root near black, where the root is too steep. Both give
    // 6/29 at the joint, and t = 0 gives 16/116, which makes L exactly 0 for black.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Perception::Difference(const Color& p, const Color& q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::hypot(a.L - b.L, a.a - b.a, a.b - b.b);
}

double Perception::Luminance(const Color& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Perception::Contrast(const Color& p, const Color& q) {
    // The 0.05 keeps the divisor above zero: black against white is 1.05 / 0.05 = 21, and equal
    // colours give 1.
    const double a = Luminance(p) + 0.05, b = Luminance(q) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

Color Perception::Simulate(const Color& c, Deficiency deficiency) {
    const Matrix& m = MatrixOf(deficiency);
    const std::array<double, 3> in{Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<float, 3> out{};
    // Each matrix row sums to 1 within rounding, so greys come out unchanged.
    for (std::size_t row = 0; row < 3; ++row) {
        const double v = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
        out[row] = static_cast<float>(Encoded(v));
    }
    return {out[0], out[1], out[2], c.a};
}

}  // namespace cauldron
