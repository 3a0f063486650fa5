#pragma once

#include <cstdint>
#include <vector>

namespace cauldron::sdl {

// A 32-bit ARGB bitmap in memory (SDL_PIXELFORMAT_ARGB8888), `pitch` bytes from row to row.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Draws a picture's pixels straight into a software bitmap: scaled, turned, mirrored, tinted,
// alpha-blended or added as light. SDL's software renderer does the same through generic blitters
// that cost several times more once a colour is modulated, and it turns a picture by building
// two throw-away surfaces per draw; particles are mostly tinted and turning, so the frame is
// drawn here instead. Results match SDL's within a step or two of 255 per channel.
class PixelCompositor {
  public:
    struct Blit {
        PixelRect source;  // the part of the picture drawn, in its pixels
        // Where that part lands, output pixels (whole numbers, as the painter snaps them).
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        float degrees = 0.0f;  // clockwise on screen about the pivot
        float pivotX = 0.0f;   // output pixels
        float pivotY = 0.0f;
        bool flipX = false;  // mirrored inside its rectangle before turning
        // Multiplies the picture's channels, as SDL's colour and alpha modulation do.
        std::uint8_t r = 255;
        std::uint8_t g = 255;
        std::uint8_t b = 255;
        std::uint8_t a = 255;
        bool additive = false;  // adds light rather than covering
        bool opaque = false;    // every pixel of the source has full alpha
        // The source's colours are already tinted and weighted by their alpha (see
        // Premultiply); the tint above is then not applied again.
        bool premultiplied = false;
        // Writes the picture's filtered pixels over the target's as they are: no tint, no
        // blending (pieces of one picture laid side by side into a bitmap of their own).
        bool replace = false;
    };

    // Draws `blit` of `source` into `target`, touching no pixel outside `clip` (an empty clip
    // means the whole target). Straight (not premultiplied) alpha in and out.
    static void Draw(const PixelBuffer& target, PixelRect clip, const PixelBuffer& source,
                     const Blit& blit);

    // Draws each of `strips` as Draw would, with the same pixels: upright strips of one picture
    // side by side, each moved up or down on its own (a wave running across the picture), and all
    // with the same tint and blend. Strips copied one to one across are filtered and blended a
    // whole output row at a time rather than strip by strip.
    static void DrawStrips(const PixelBuffer& target, PixelRect clip, const PixelBuffer& source,
                           const std::vector<Blit>& strips);

    // Writes `source` tinted by (r, g, b, a) into `out` (of the same size), with each colour
    // weighted by its alpha: a picture that keeps one tint for a while is drawn from such a copy
    // without the work of tinting each pixel again every frame.
    static void Premultiply(const PixelBuffer& source, const PixelBuffer& out, std::uint8_t r,
                            std::uint8_t g, std::uint8_t b, std::uint8_t a);

    // The same blit without the parts of its source outside `content` (in source pixels), which
    // would draw nothing: a turned puff of smoke then maps fewer output pixels back.
    static Blit Trimmed(const Blit& blit, const PixelRect& content);

    // How many whole rows or columns at each edge of the bitmap are fully clear.
    struct Margins {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    static Margins ClearMargins(const PixelBuffer& source);

    // True when no pixel of the bitmap lets anything under it show through.
    static bool Opaque(const PixelBuffer& source);

    // True when the bitmap looks the same turned by any angle: a soft round dot or glow, whose
    // turning may be skipped. Tried at an angle that no regular shape of fewer than 360 sides
    // maps onto itself by, so a star, a gear or a lopsided puff never passes. Pictures over 256
    // pixels a side are not checked (false).
    static bool Round(const PixelBuffer& source);
};

}  // namespace cauldron::sdl
