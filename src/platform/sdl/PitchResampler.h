#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cauldron::sdl {

// Changes the pitch of a sound the way a tape played faster does: SDL_mixer has no pitch
// control, so a clip played at another pitch is a copy of its samples stretched in time.
class PitchResampler {
  public:
    // Interleaved 16-bit samples of `channels` channels, played back `pitch` times as fast
    // (2 = an octave up and half as long), by linear interpolation between neighbours.
    static std::vector<std::int16_t> Resample(std::span<const std::int16_t> samples, int channels,
                                              float pitch);
};

}  // namespace cauldron::sdl
