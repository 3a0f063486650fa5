#include "platform/sdl/PageCanvas.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace cauldron::sdl {

bool PageCanvas::BackingSize(int& w, int& h) {
    return emscripten_get_canvas_element_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS &&
           w > 0 && h > 0;
}

void PageCanvas::Show(const SDL_Surface& bitmap) {
    const int w = bitmap.w;
    const int h = bitmap.h;
    if (w <= 0 || h <= 0 || bitmap.pixels == nullptr)
        return;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    rgba_.resize(count);
    // ARGB8888 words hold blue, green, red, alpha in memory; the canvas wants red, green, blue,
    // alpha. Red and blue trade places, and the canvas shows no alpha of ours: opaque. A plain
    // loop over whole words, which the compiler turns into SIMD.
    const auto* rows = static_cast<const unsigned char*>(bitmap.pixels);
    std::uint32_t* out = rgba_.data();
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            rows + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.pitch));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            out[x] = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        }
        out += w;
    }
    // clang-format would take the JavaScript's !== for C++ and split it.
    // clang-format off
    EM_ASM({
        var canvas = Module['canvas'];
        var page = Module['cauldronPageCanvas'] || (Module['cauldronPageCanvas'] = {});
        if (page.canvas !== canvas) {
            page.canvas = canvas;
            page.ctx = canvas.getContext('2d', { alpha: false });
            page.image = null;
        }
        // A view of the game's memory, made again when the memory has grown (which detaches
        // the old one) or the frame moved or changed size.
        if (!page.image || page.ptr !== $0 || page.image.width !== $1 || page.image.height !== $2 ||
            page.image.data.buffer !== HEAPU8.buffer) {
            page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
            page.ptr = $0;
        }
        page.ctx.putImageData(page.image, 0, 0);
    }, rgba_.data(), w, h);
    // clang-format on
}

}  // namespace cauldron::sdl

#endif
