/*
 * Each output frame is mapped back to a fractional place in the input, and the two input frames
 * around it are mixed channel by channel.
 */
#include "platform/sdl/PitchResampler.h"

#include <algorithm>
#include <cmath>

namespace cauldron::sdl {

std::vector<std::int16_t> PitchResampler::Resample(std::span<const std::int16_t> samples,
                                                   int channels, float pitch) {
    if (channels <= 0 || pitch <= 0.0f)
        return {};
    const std::size_t ch = static_cast<std::size_t>(channels);
    // The division drops an incomplete last frame: 7 stereo samples count as 3 frames.
    const std::size_t frames = samples.size() / ch;
    if (frames == 0)
        return {};
    // Rounded up to keep the tail: 5 frames at pitch 2 give 3, read at 0, 2 and 4.
    const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / pitch));
    std::vector<std::int16_t> out(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Multiplied afresh from i, so rounding errors don't add up over a long clip.
        const double position = static_cast<double>(i) * pitch;
        const std::size_t j = std::min(static_cast<std::size_t>(position), frames - 1);
        // The last frame is its own neighbour, so positions beyond it repeat it instead of reading
        // past the end.
        const std::size_t next = std::min(j + 1, frames - 1);
        const double t = position - static_cast<double>(j);
        for (std::size_t c = 0; c < ch; ++c) {
            const double a = samples[j * ch + c];
            const double b = samples[next * ch + c];
            const double v = std::clamp(std::round(a + (b - a) * t), -32768.0, 32767.0);
            out[i * ch + c] = static_cast<std::int16_t>(v);
        }
    }
    return out;
}

}  // namespace cauldron::sdl
