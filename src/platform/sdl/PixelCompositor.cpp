#include "platform/sdl/PixelCompositor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cauldron::sdl {

namespace {

// x / 255, rounded to nearest; exact for any sum of two byte products.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128u;
    return (x + (x >> 8)) >> 8;
}

struct Tint {
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
    std::uint32_t a;
};

inline std::uint32_t* Row(const PixelBuffer& buffer, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(buffer.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * buffer.pitch);
}

// One source pixel over one target pixel, with SDL's blend formulas: "blend" covers by the
// source's alpha, "add" adds the source's colour weighted by its alpha and keeps the target's
// alpha. A premultiplied source has that weighting (and its tint) in its colour already.
template <bool kTinted, bool kAdditive, bool kPremultiplied>
inline void Put(std::uint32_t& target, std::uint32_t source, const Tint& tint) {
    std::uint32_t sa = source >> 24;
    if constexpr (kTinted)
        sa = Div255(sa * tint.a);
    if (sa == 0)
        return;
    std::uint32_t sr = (source >> 16) & 0xffu;
    std::uint32_t sg = (source >> 8) & 0xffu;
    std::uint32_t sb = source & 0xffu;
    if constexpr (kTinted) {
        sr = Div255(sr * tint.r);
        sg = Div255(sg * tint.g);
        sb = Div255(sb * tint.b);
    }
    const std::uint32_t d = target;
    std::uint32_t dr = (d >> 16) & 0xffu;
    std::uint32_t dg = (d >> 8) & 0xffu;
    std::uint32_t db = d & 0xffu;
    std::uint32_t da = d >> 24;
    if constexpr (kPremultiplied) {
        if constexpr (kAdditive) {
            dr = std::min(255u, dr + sr);
            dg = std::min(255u, dg + sg);
            db = std::min(255u, db + sb);
        } else {
            const std::uint32_t keep = 255u - sa;
            dr = sr + Div255(dr * keep);
            dg = sg + Div255(dg * keep);
            db = sb + Div255(db * keep);
            da = sa + Div255(da * keep);
        }
    } else if constexpr (kAdditive) {
        dr = std::min(255u, dr + Div255(sr * sa));
        dg = std::min(255u, dg + Div255(sg * sa));
        db = std::min(255u, db + Div255(sb * sa));
    } else {
        if (sa == 255u) {
            target = 0xff000000u | (sr << 16) | (sg << 8) | sb;
            return;
        }
        const std::uint32_t keep = 255u - sa;
        dr = Div255(sr * sa + dr * keep);
        dg = Div255(sg * sa + dg * keep);
        db = Div255(sb * sa + db * keep);
        da = sa + Div255(da * keep);
    }
    target = (da << 24) | (dr << 16) | (dg << 8) | db;
}

#if defined(__SSE2__)
// The same formulas as Put, for four pixels at a time in 16-bit lanes (two pixels a register).
// Where a build has no SSE2 (the web build without SIMD) the pixels go through Put one by one.

inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i AlphaOf(__m128i pixels16) {
    const __m128i lo = _mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3));
}

struct Lanes {
    __m128i tint;       // b g r a b g r a
    __m128i colours;    // all ones on the colour lanes, zero on the alpha lanes
    __m128i fullAlpha;  // 255 on the alpha lanes
    __m128i full;       // 255 on every lane
};

template <bool kTinted, bool kAdditive, bool kPremultiplied>
inline __m128i Blend2(__m128i s, __m128i d, const Lanes& k) {
    if constexpr (kTinted)
        s = Div255x8(_mm_mullo_epi16(s, k.tint));
    const __m128i a = AlphaOf(s);
    if constexpr (kPremultiplied) {
        if constexpr (kAdditive)
            return _mm_and_si128(s, k.colours);
        return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(k.full, a))));
    } else if constexpr (kAdditive) {
        // What is added; the target's alpha stays as it is.
        return Div255x8(_mm_mullo_epi16(_mm_and_si128(s, k.colours), a));
    } else {
        // The source's alpha lane counts as 255, so the target's becomes sa + da (1 - sa).
        const __m128i cover = _mm_or_si128(_mm_and_si128(s, k.colours), k.fullAlpha);
        const __m128i keep = _mm_sub_epi16(k.full, a);
        return Div255x8(_mm_add_epi16(_mm_mullo_epi16(cover, a), _mm_mullo_epi16(d, keep)));
    }
}

// Blends as many whole groups of four as the run has; returns how many pixels it did.
template <bool kTinted, bool kAdditive, bool kPremultiplied>
int BlendGroups(std::uint32_t* to, const std::uint32_t* from, int n, const Tint& tint) {
    Lanes k;
    k.tint = _mm_set_epi16(static_cast<short>(tint.a), static_cast<short>(tint.r),
                           static_cast<short>(tint.g), static_cast<short>(tint.b),
                           static_cast<short>(tint.a), static_cast<short>(tint.r),
                           static_cast<short>(tint.g), static_cast<short>(tint.b));
    k.colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    k.fullAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    k.full = _mm_set1_epi16(255);
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        // Most of a sprite's box is either empty or solid: skip or copy those groups whole.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff)
            continue;
        auto* at = reinterpret_cast<__m128i*>(to + i);
        if constexpr (!kTinted && !kAdditive) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
                _mm_storeu_si128(at, s);
                continue;
            }
        }
        const __m128i d = _mm_loadu_si128(at);
        const __m128i lo = Blend2<kTinted, kAdditive, kPremultiplied>(
            _mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), k);
        const __m128i hi = Blend2<kTinted, kAdditive, kPremultiplied>(
            _mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), k);
        if constexpr (kAdditive) {
            _mm_storeu_si128(at, _mm_adds_epu8(d, _mm_packus_epi16(lo, hi)));
        } else {
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
    }
    return i;
}
#endif

// Blends a run of source pixels over a run of target pixels.
template <bool kTinted, bool kAdditive, bool kPremultiplied, bool kReplace = false>
void BlendRun(std::uint32_t* to, const std::uint32_t* from, int n, const Tint& tint) {
    if constexpr (kReplace) {
        std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    i = BlendGroups<kTinted, kAdditive, kPremultiplied>(to, from, n, tint);
#endif
    for (; i < n; ++i)
        Put<kTinted, kAdditive, kPremultiplied>(to[i], from[i], tint);
}

// a + (b - a) * f / 256 on all four channels at once, two to a multiplication.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256u - f;
    const std::uint32_t rb = (((a & 0xff00ffu) * g + (b & 0xff00ffu) * f) >> 8) & 0xff00ffu;
    const std::uint32_t ag =
        ((((a >> 8) & 0xff00ffu) * g + ((b >> 8) & 0xff00ffu) * f) >> 8) & 0xff00ffu;
    return rb | (ag << 8);
}

// The pixel at `at` mixed with its neighbours `right` and `down` bytes away (0 at the part's
// last column or row), by the point's place between them (fx, fy in 256ths).
inline std::uint32_t Bilinear(const std::uint8_t* at, std::ptrdiff_t right, std::ptrdiff_t down,
                              std::uint32_t fx, std::uint32_t fy) {
    const std::uint32_t topLeft = *reinterpret_cast<const std::uint32_t*>(at);
    const std::uint32_t topRight = *reinterpret_cast<const std::uint32_t*>(at + right);
    const std::uint32_t bottomLeft = *reinterpret_cast<const std::uint32_t*>(at + down);
    const std::uint32_t bottomRight = *reinterpret_cast<const std::uint32_t*>(at + down + right);
    // Around most of a particle all four are clear: nothing to mix.
    if (((topLeft | topRight | bottomLeft | bottomRight) >> 24) == 0)
        return 0;
#if defined(__SSE2__)
    // Each channel of a pixel beside the same channel of its neighbour, so that one
    // multiply-add weighs and sums the pair: across both rows, then down.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(topLeft)),
                                            _mm_cvtsi32_si128(static_cast<int>(topRight))),
                          zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bottomLeft)),
                                            _mm_cvtsi32_si128(static_cast<int>(bottomRight))),
                          zero);
    const __m128i across = _mm_set1_epi32(static_cast<int>((fx << 16) | (256u - fx)));
    const __m128i upper = _mm_srli_epi32(_mm_madd_epi16(top, across), 8);
    const __m128i lower = _mm_srli_epi32(_mm_madd_epi16(bottom, across), 8);
    const __m128i downward = _mm_set1_epi32(static_cast<int>((fy << 16) | (256u - fy)));
    const __m128i mixed =
        _mm_srli_epi32(_mm_madd_epi16(_mm_or_si128(upper, _mm_slli_epi32(lower, 16)), downward), 8);
    const __m128i words = _mm_packs_epi32(mixed, mixed);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    return Lerp(Lerp(topLeft, topRight, fx), Lerp(bottomLeft, bottomRight, fx), fy);
#endif
}

#if defined(__SSE2__)
// Bilinear for four output pixels at a time along a turned row, with the same roundings: each
// pixel's taps start at `corner` + (y >> 16) rows + (x >> 16) columns, mixed by the fractions
// in bits 8..15 of its x and y; x and y step by dx and dy. Every tap lies inside the picture.
// Returns how many pixels it did (whole groups of four).
int BilinearGroups(std::uint32_t* out, int n, const std::uint8_t* corner, std::ptrdiff_t pitch,
                   std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i fraction = _mm_set1_epi32(0xff);
    // Each lane's weight four times over, once per channel: pixels 0 and 1, then 2 and 3.
    auto spread = [](__m128i weights, __m128i& lo, __m128i& hi) {
        const __m128i words = _mm_packs_epi32(weights, weights);
        const __m128i pairs = _mm_unpacklo_epi16(words, words);
        lo = _mm_unpacklo_epi32(pairs, pairs);
        hi = _mm_unpackhi_epi32(pairs, pairs);
    };
    // (a (256 - w) + b w) / 256 per channel: at most 255 x 256, so 16 bits hold it.
    auto mix = [&](__m128i a, __m128i b, __m128i w) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(whole, w)), _mm_mullo_epi16(b, w)), 8);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::array<std::uint32_t, 4> tl;
        std::array<std::uint32_t, 4> tr;
        std::array<std::uint32_t, 4> bl;
        std::array<std::uint32_t, 4> br;
        std::array<std::int32_t, 4> xs;
        std::array<std::int32_t, 4> ys;
        for (std::size_t k = 0; k < 4; ++k) {
            xs[k] = x + dx * static_cast<std::int32_t>(k);
            ys[k] = y + dy * static_cast<std::int32_t>(k);
            const std::uint8_t* at = corner + (ys[k] >> 16) * pitch + (xs[k] >> 16) * 4;
            std::memcpy(&tl[k], at, 4);
            std::memcpy(&tr[k], at + 4, 4);
            std::memcpy(&bl[k], at + pitch, 4);
            std::memcpy(&br[k], at + pitch + 4, 4);
        }
        x += dx * 4;
        y += dy * 4;
        const __m128i topLeft = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tl.data()));
        const __m128i topRight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tr.data()));
        const __m128i bottomLeft = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bl.data()));
        const __m128i bottomRight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(br.data()));
        // A pixel whose four taps are all clear is clear, as Bilinear has it.
        const __m128i alphas = _mm_srli_epi32(
            _mm_or_si128(_mm_or_si128(topLeft, topRight), _mm_or_si128(bottomLeft, bottomRight)),
            24);
        const __m128i clear = _mm_cmpeq_epi32(alphas, zero);
        if (_mm_movemask_epi8(clear) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), zero);
            continue;
        }
        const __m128i fx = _mm_and_si128(
            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(xs.data())), 8),
            fraction);
        const __m128i fy = _mm_and_si128(
            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ys.data())), 8),
            fraction);
        __m128i fxLo;
        __m128i fxHi;
        __m128i fyLo;
        __m128i fyHi;
        spread(fx, fxLo, fxHi);
        spread(fy, fyLo, fyHi);
        // Across both rows first, then down, as Bilinear mixes them.
        const __m128i upperLo =
            mix(_mm_unpacklo_epi8(topLeft, zero), _mm_unpacklo_epi8(topRight, zero), fxLo);
        const __m128i upperHi =
            mix(_mm_unpackhi_epi8(topLeft, zero), _mm_unpackhi_epi8(topRight, zero), fxHi);
        const __m128i lowerLo =
            mix(_mm_unpacklo_epi8(bottomLeft, zero), _mm_unpacklo_epi8(bottomRight, zero), fxLo);
        const __m128i lowerHi =
            mix(_mm_unpackhi_epi8(bottomLeft, zero), _mm_unpackhi_epi8(bottomRight, zero), fxHi);
        const __m128i mixed =
            _mm_packus_epi16(mix(upperLo, lowerLo, fyLo), mix(upperHi, lowerHi, fyHi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_andnot_si128(clear, mixed));
    }
    return i;
}
#endif

// Mixes two rows of n pixels, `weight` 256ths of the way from `a` to `b`.
void MixRows(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int n,
             std::uint32_t weight) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256u - weight));
    // Two pixels' channels, widened to 16 bits, mixed and shifted back down.
    const auto mix = [&](__m128i pa, __m128i pb) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pa, wa), _mm_mullo_epi16(pb, wb)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    // A pair left over (a wave's strips are two pixels wide), the same way.
    if (i + 2 <= n) {
        const __m128i pa = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i));
        const __m128i mixed = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mixed, mixed));
        i += 2;
    }
#endif
    for (; i < n; ++i)
        out[i] = Lerp(a[i], b[i], weight);
}

// Where one output pixel's centre falls between two source pixels of a side `length` long,
// with `position` in source pixels from the side's start: the first pixel and the weight of
// the next, in 256ths. Filtering never reaches outside the side, as SDL's linear scaling.
struct Tap {
    int first;
    int second;
    std::uint32_t weight;
};

inline Tap TapAt(float position, int length) {
    const float p = std::clamp(position - 0.5f, 0.0f, static_cast<float>(length - 1));
    const int first = static_cast<int>(p);
    return Tap{first, std::min(first + 1, length - 1),
               static_cast<std::uint32_t>((p - static_cast<float>(first)) * 256.0f)};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Output pixels are filtered a run at a time into a buffer on the stack, then blended.
constexpr int kRun = 256;

// Source pixels land on output pixels one to one: no filtering, no per-pixel mapping.
template <bool kTinted, bool kAdditive, bool kPremultiplied, bool kReplace = false>
void DrawStraight(const PixelBuffer& target, const PixelRect& area, const PixelBuffer& source,
                  const PixelCompositor::Blit& blit, const Tint& tint) {
    const PixelRect& part = blit.source;
    const int left = static_cast<int>(std::lround(blit.x));
    const int top = static_cast<int>(std::lround(blit.y));
    const PixelRect drawn = Intersect(area, PixelRect{left, top, part.w, part.h});
    if (drawn.w <= 0 || drawn.h <= 0)
        return;
    const bool copy = (kReplace || (!kTinted && !kAdditive && blit.opaque)) && !blit.flipX;
    std::array<std::uint32_t, kRun> mirrored;
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        const std::uint32_t* from = Row(source, part.y + y - top);
        std::uint32_t* to = Row(target, y) + drawn.x;
        if (copy) {
            std::memcpy(to, from + part.x + drawn.x - left,
                        static_cast<std::size_t>(drawn.w) * sizeof(std::uint32_t));
        } else if (!blit.flipX) {
            BlendRun<kTinted, kAdditive, kPremultiplied, kReplace>(
                to, from + part.x + drawn.x - left, drawn.w, tint);
        } else {
            // The mirrored column of output x is part.w - 1 - (x - left).
            const std::uint32_t* last = from + part.x + part.w - 1 - (drawn.x - left);
            for (int start = 0; start < drawn.w; start += kRun) {
                const int n = std::min(kRun, drawn.w - start);
                for (int i = 0; i < n; ++i)
                    mirrored[static_cast<std::size_t>(i)] = last[-(start + i)];
                BlendRun<kTinted, kAdditive, kPremultiplied, kReplace>(to + start, mirrored.data(),
                                                                       n, tint);
            }
        }
    }
}

// Scaled but not turned: the filter's taps along a row are the same for every row, and the
// two source rows of an output row are the same for all its pixels.
template <bool kTinted, bool kAdditive, bool kPremultiplied, bool kReplace = false>
void DrawScaled(const PixelBuffer& target, const PixelRect& area, const PixelBuffer& source,
                const PixelCompositor::Blit& blit, const Tint& tint) {
    const PixelRect& part = blit.source;
    // Output pixels whose centres lie inside the destination rectangle.
    const int x0 = static_cast<int>(std::ceil(blit.x - 0.5f));
    const int y0 = static_cast<int>(std::ceil(blit.y - 0.5f));
    const int x1 = static_cast<int>(std::ceil(blit.x + blit.w - 0.5f));
    const int y1 = static_cast<int>(std::ceil(blit.y + blit.h - 0.5f));
    const PixelRect drawn = Intersect(area, PixelRect{x0, y0, x1 - x0, y1 - y0});
    if (drawn.w <= 0 || drawn.h <= 0)
        return;
    const float kx = static_cast<float>(part.w) / blit.w;
    const float ky = static_cast<float>(part.h) / blit.h;
    std::array<Tap, kRun> taps;
    std::array<std::uint32_t, kRun> run;
    // The two source rows mixed once over the columns a run reads; a run that shrinks a wide
    // picture reads too many of them and mixes per pixel instead.
    constexpr int kSpan = 1024;
    std::array<std::uint32_t, kSpan> mixed;
    for (int start = drawn.x; start < drawn.x + drawn.w; start += kRun) {
        const int n = std::min(kRun, drawn.x + drawn.w - start);
        int lo = part.w;
        int hi = 0;
        for (int i = 0; i < n; ++i) {
            float u = (static_cast<float>(start + i) + 0.5f - blit.x) * kx;
            if (blit.flipX)
                u = static_cast<float>(part.w) - u;
            const Tap t = TapAt(u, part.w);
            taps[static_cast<std::size_t>(i)] = t;
            lo = std::min(lo, t.first);
            hi = std::max(hi, t.second);
        }
        const bool premix = hi - lo + 1 <= kSpan;
        for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
            const Tap row = TapAt((static_cast<float>(y) + 0.5f - blit.y) * ky, part.h);
            const std::uint32_t* a = Row(source, part.y + row.first) + part.x;
            const std::uint32_t* b = Row(source, part.y + row.second) + part.x;
            if (premix) {
                const std::uint32_t* line = a + lo;
                if (row.weight != 0) {
                    MixRows(mixed.data(), a + lo, b + lo, hi - lo + 1, row.weight);
                    line = mixed.data();
                }
                for (int i = 0; i < n; ++i) {
                    const Tap& t = taps[static_cast<std::size_t>(i)];
                    const std::uint32_t left = line[t.first - lo];
                    const std::uint32_t right = line[t.second - lo];
                    // Stretched borders and middles are mostly one colour: nothing to mix.
                    run[static_cast<std::size_t>(i)] =
                        left == right ? left : Lerp(left, right, t.weight);
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    const Tap& t = taps[static_cast<std::size_t>(i)];
                    run[static_cast<std::size_t>(i)] =
                        Lerp(Lerp(a[t.first], a[t.second], t.weight),
                             Lerp(b[t.first], b[t.second], t.weight), row.weight);
                }
            }
            BlendRun<kTinted, kAdditive, kPremultiplied, kReplace>(Row(target, y) + start,
                                                                   run.data(), n, tint);
        }
    }
}

// a / b rounded down, for b > 0.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Narrows [first, last) to the steps i for which start + i * step lies in [0, limit).
inline void StepsInside(std::int64_t start, std::int64_t step, std::int64_t limit, int& first,
                        int& last) {
    std::int64_t lo = first;
    std::int64_t hi = last;
    if (step == 0) {
        if (start < 0 || start >= limit)
            hi = lo;
    } else if (step > 0) {
        lo = std::max(lo, -FloorDiv(start, step));  // ceil(-start / step)
        hi = std::min(hi, FloorDiv(limit - 1 - start, step) + 1);
    } else {
        lo =
            std::max(lo, -FloorDiv(limit - 1 - start, -step));  // ceil((start - limit + 1) / -step)
        hi = std::min(hi, FloorDiv(start, -step) + 1);
    }
    first = static_cast<int>(lo);
    last = static_cast<int>(std::max(lo, hi));
}

// Turned (and maybe scaled): each output pixel's centre is mapped back into the picture's part.
template <bool kTinted, bool kAdditive, bool kPremultiplied, bool kReplace = false>
void DrawTurned(const PixelBuffer& target, const PixelRect& area, const PixelBuffer& source,
                const PixelCompositor::Blit& blit, const Tint& tint) {
    const PixelRect& part = blit.source;
    const float radians = blit.degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float px = blit.pivotX;
    const float py = blit.pivotY;

    // The turned rectangle's bounding box.
    float minX = 1e30f;
    float minY = 1e30f;
    float maxX = -1e30f;
    float maxY = -1e30f;
    for (const float cx : {blit.x, blit.x + blit.w}) {
        for (const float cy : {blit.y, blit.y + blit.h}) {
            const float tx = px + (cx - px) * c - (cy - py) * s;
            const float ty = py + (cx - px) * s + (cy - py) * c;
            minX = std::min(minX, tx);
            maxX = std::max(maxX, tx);
            minY = std::min(minY, ty);
            maxY = std::max(maxY, ty);
        }
    }
    const int bx0 = static_cast<int>(std::floor(minX));
    const int by0 = static_cast<int>(std::floor(minY));
    const PixelRect box{bx0, by0, static_cast<int>(std::ceil(maxX)) - bx0,
                        static_cast<int>(std::ceil(maxY)) - by0};
    const PixelRect drawn = Intersect(area, box);
    if (drawn.w <= 0 || drawn.h <= 0)
        return;

    // Picture pixels per output pixel along each side.
    const float kx = static_cast<float>(part.w) / blit.w;
    const float ky = static_cast<float>(part.h) / blit.h;
    const float partW = static_cast<float>(part.w);
    // Positions in the part step in 1/65536ths of a pixel: whole-number steps along a row are
    // far cheaper than converting floats pixel by pixel.
    constexpr float kOne = 65536.0f;
    const auto du = static_cast<std::int32_t>(std::lround((blit.flipX ? -c : c) * kx * kOne));
    const auto dv = static_cast<std::int32_t>(std::lround(-s * ky * kOne));
    const auto limitU = static_cast<std::uint32_t>(part.w) << 16;
    const auto limitV = static_cast<std::uint32_t>(part.h) << 16;
    const std::uint8_t* corner =
        reinterpret_cast<const std::uint8_t*>(Row(source, part.y) + part.x);
    const std::ptrdiff_t pitch = source.pitch;
    std::array<std::uint32_t, kRun> run;
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        for (int start = drawn.x; start < drawn.x + drawn.w; start += kRun) {
            const int n = std::min(kRun, drawn.x + drawn.w - start);
            // The run's first pixel centre, turned back about the pivot.
            const float ox = static_cast<float>(start) + 0.5f - px;
            const float oy = static_cast<float>(y) + 0.5f - py;
            float u0 = (px + ox * c + oy * s - blit.x) * kx;
            if (blit.flipX)
                u0 = partW - u0;
            const float v0 = (py - ox * s + oy * c - blit.y) * ky;
            // Far outside, a float would not fit the steps; such a run shows nothing anyway.
            if (std::fabs(u0) > 30000.0f || std::fabs(v0) > 30000.0f)
                continue;
            auto u = static_cast<std::int32_t>(std::lround(u0 * kOne));
            auto v = static_cast<std::int32_t>(std::lround(v0 * kOne));
            // The pixels inside the turned rectangle form one span of the run.
            int first = 0;
            int last = n;
            StepsInside(u, du, static_cast<std::int64_t>(limitU), first, last);
            StepsInside(v, dv, static_cast<std::int64_t>(limitV), first, last);
            if (first >= last)
                continue;
            // Inside this narrower span all four taps lie in the part: no clamping there.
            int inner = first;
            int innerLast = last;
            StepsInside(static_cast<std::int64_t>(u) - 32768, du,
                        static_cast<std::int64_t>(part.w - 1) << 16, inner, innerLast);
            StepsInside(static_cast<std::int64_t>(v) - 32768, dv,
                        static_cast<std::int64_t>(part.h - 1) << 16, inner, innerLast);
            if (inner >= innerLast)
                inner = innerLast = last;
            // Step i's position, half a pixel back; in range once i is inside the span, though
            // a huge step times i alone might not fit 32 bits.
            auto at = [](std::int32_t from, std::int32_t step, int i) {
                return static_cast<std::int32_t>(static_cast<std::int64_t>(from) +
                                                 static_cast<std::int64_t>(step) * i - 32768);
            };
            auto clamped = [&](int i) {
                // The filter's taps, clamped to the part's edges.
                const std::int32_t sx = at(u, du, i);
                const std::int32_t sy = at(v, dv, i);
                const int x0 = std::clamp(sx >> 16, 0, part.w - 1);
                const int y0 = std::clamp(sy >> 16, 0, part.h - 1);
                const std::uint32_t fx =
                    sx < 0 ? 0u : (static_cast<std::uint32_t>(sx) >> 8) & 0xffu;
                const std::uint32_t fy =
                    sy < 0 ? 0u : (static_cast<std::uint32_t>(sy) >> 8) & 0xffu;
                run[static_cast<std::size_t>(i)] =
                    Bilinear(corner + y0 * pitch + x0 * 4, x0 + 1 < part.w ? 4 : 0,
                             y0 + 1 < part.h ? pitch : 0, fx, fy);
            };
            for (int i = first; i < inner; ++i)
                clamped(i);
            std::int32_t sx = at(u, du, inner);
            std::int32_t sy = at(v, dv, inner);
            int i = inner;
#if defined(__SSE2__)
            const int groups = BilinearGroups(run.data() + inner, innerLast - inner, corner, pitch,
                                              sx, sy, du, dv);
            i += groups;
            sx += du * groups;
            sy += dv * groups;
#endif
            for (; i < innerLast; ++i, sx += du, sy += dv) {
                run[static_cast<std::size_t>(i)] =
                    Bilinear(corner + (sy >> 16) * pitch + (sx >> 16) * 4, 4, pitch,
                             (static_cast<std::uint32_t>(sx) >> 8) & 0xffu,
                             (static_cast<std::uint32_t>(sy) >> 8) & 0xffu);
            }
            for (int i = innerLast; i < last; ++i)
                clamped(i);
            BlendRun<kTinted, kAdditive, kPremultiplied, kReplace>(
                Row(target, y) + start + first, run.data() + first, last - first, tint);
        }
    }
}

template <bool kTinted, bool kAdditive, bool kPremultiplied, bool kReplace = false>
void DrawAny(const PixelBuffer& target, const PixelRect& area, const PixelBuffer& source,
             const PixelCompositor::Blit& blit, const Tint& tint) {
    const bool oneToOne = static_cast<float>(blit.source.w) == blit.w &&
                          static_cast<float>(blit.source.h) == blit.h &&
                          blit.x == std::round(blit.x) && blit.y == std::round(blit.y);
    if (blit.degrees != 0.0f) {
        DrawTurned<kTinted, kAdditive, kPremultiplied, kReplace>(target, area, source, blit, tint);
    } else if (oneToOne) {
        DrawStraight<kTinted, kAdditive, kPremultiplied, kReplace>(target, area, source, blit,
                                                                   tint);
    } else {
        DrawScaled<kTinted, kAdditive, kPremultiplied, kReplace>(target, area, source, blit, tint);
    }
}

// One strip of DrawStrips, placed: output columns [x0, x1) show the part's columns from
// `sourceX`, output rows [y0, y1) its rows as DrawScaled maps them.
struct StripPlan {
    const PixelCompositor::Blit* blit;
    int x0;
    int x1;
    int sourceX;
    int y0;
    int y1;
    int partY;
    int partH;
    float top;
    float ky;
};

// Picks the pixel loop made for a draw's blend, once per draw, so that no pixel pays for the
// choice: a premultiplied picture carries its tint in its pixels already.
template <typename Body>
void ForBlend(const PixelCompositor::Blit& blit, Body&& body) {
    using Yes = std::true_type;
    using No = std::false_type;
    const bool tinted = blit.r != 255 || blit.g != 255 || blit.b != 255 || blit.a != 255;
    if (blit.premultiplied) {
        if (blit.additive) {
            body(No{}, Yes{}, Yes{});
        } else {
            body(No{}, No{}, Yes{});
        }
    } else if (blit.additive) {
        if (tinted) {
            body(Yes{}, Yes{}, No{});
        } else {
            body(No{}, Yes{}, No{});
        }
    } else if (tinted) {
        body(Yes{}, No{}, No{});
    } else {
        body(No{}, No{}, No{});
    }
}

template <bool kTinted, bool kAdditive, bool kPremultiplied>
void DrawStripRows(const PixelBuffer& target, const PixelRect& area, const PixelBuffer& source,
                   const std::vector<StripPlan>& plans, const Tint& tint) {
    int left = area.x + area.w;
    int right = area.x;
    int top = area.y + area.h;
    int bottom = area.y;
    for (const StripPlan& p : plans) {
        left = std::min(left, p.x0);
        right = std::max(right, p.x1);
        top = std::min(top, p.y0);
        bottom = std::max(bottom, p.y1);
    }
    if (right <= left || bottom <= top)
        return;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(right - left));
    for (int y = top; y < bottom; ++y) {
        // Clear pixels leave the target as it is in every blend: the gaps between strips
        // outside their rows blend as nothing.
        std::fill(row.begin(), row.end(), 0u);
        bool any = false;
        for (const StripPlan& p : plans) {
            if (y < p.y0 || y >= p.y1)
                continue;
            any = true;
            // The same taps as DrawScaled's: across, each output column is its source column.
            const Tap t = TapAt((static_cast<float>(y) + 0.5f - p.top) * p.ky, p.partH);
            const std::uint32_t* a = Row(source, p.partY + t.first) + p.sourceX;
            const std::uint32_t* b = Row(source, p.partY + t.second) + p.sourceX;
            std::uint32_t* out = row.data() + (p.x0 - left);
            const int n = p.x1 - p.x0;
            if (t.weight == 0) {
                std::copy(a, a + n, out);
            } else {
                MixRows(out, a, b, n, t.weight);
            }
        }
        if (any) {
            BlendRun<kTinted, kAdditive, kPremultiplied>(Row(target, y) + left, row.data(),
                                                         right - left, tint);
        }
    }
}

}  // namespace

void PixelCompositor::DrawStrips(const PixelBuffer& target, PixelRect clip,
                                 const PixelBuffer& source, const std::vector<Blit>& strips) {
    if (target.pixels == nullptr || source.pixels == nullptr || strips.empty())
        return;
    PixelRect area{0, 0, target.width, target.height};
    if (clip.w > 0 && clip.h > 0)
        area = Intersect(area, clip);
    if (area.w <= 0 || area.h <= 0)
        return;
    const Blit& first = strips.front();
    std::vector<StripPlan> plans;
    plans.reserve(strips.size());
    bool apart = true;  // every strip right of the one before: none covers another
    for (const Blit& blit : strips) {
        const PixelRect& part = blit.source;
        const bool alike = blit.r == first.r && blit.g == first.g && blit.b == first.b &&
                           blit.a == first.a && blit.additive == first.additive &&
                           blit.premultiplied == first.premultiplied && !blit.replace;
        const bool across = static_cast<float>(part.w) == blit.w && blit.x == std::round(blit.x) &&
                            blit.degrees == 0.0f && !blit.flipX;
        const bool inside = part.w > 0 && part.h > 0 && part.x >= 0 && part.y >= 0 &&
                            part.x + part.w <= source.width && part.y + part.h <= source.height;
        if (blit.a == 0 || blit.w <= 0.0f || blit.h <= 0.0f || !inside)
            continue;
        if (!alike || !across) {
            Draw(target, clip, source, blit);
            continue;
        }
        // Output pixels whose centres lie inside the strip, as DrawScaled (and DrawStraight,
        // for a strip at a whole pixel) takes them.
        const int x = static_cast<int>(blit.x);
        const PixelRect drawn =
            Intersect(area, PixelRect{x, static_cast<int>(std::ceil(blit.y - 0.5f)), part.w,
                                      static_cast<int>(std::ceil(blit.y + blit.h - 0.5f)) -
                                          static_cast<int>(std::ceil(blit.y - 0.5f))});
        if (drawn.w <= 0 || drawn.h <= 0)
            continue;
        if (!plans.empty() && drawn.x < plans.back().x1)
            apart = false;
        plans.push_back(StripPlan{&blit, drawn.x, drawn.x + drawn.w, part.x + drawn.x - x, drawn.y,
                                  drawn.y + drawn.h, part.y, part.h, blit.y,
                                  static_cast<float>(part.h) / blit.h});
    }
    if (plans.empty())
        return;
    if (!apart) {
        // Overlapping strips blend one over another: one at a time, then.
        for (const StripPlan& p : plans)
            Draw(target, clip, source, *p.blit);
        return;
    }
    const Tint tint{first.r, first.g, first.b, first.a};
    ForBlend(first, [&](auto tinted, auto additive, auto premultiplied) {
        DrawStripRows<decltype(tinted)::value, decltype(additive)::value,
                      decltype(premultiplied)::value>(target, area, source, plans, tint);
    });
}

void PixelCompositor::Draw(const PixelBuffer& target, PixelRect clip, const PixelBuffer& source,
                           const Blit& blit) {
    if (target.pixels == nullptr || source.pixels == nullptr || blit.a == 0)
        return;
    if (blit.w <= 0.0f || blit.h <= 0.0f)
        return;
    // The part must lie inside the picture: a bad rectangle would read outside its memory.
    const PixelRect& part = blit.source;
    if (part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 || part.x + part.w > source.width ||
        part.y + part.h > source.height) {
        return;
    }
    PixelRect area{0, 0, target.width, target.height};
    if (clip.w > 0 && clip.h > 0)
        area = Intersect(area, clip);
    if (area.w <= 0 || area.h <= 0)
        return;
    const Tint tint{blit.r, blit.g, blit.b, blit.a};
    if (blit.replace) {
        DrawAny<false, false, false, true>(target, area, source, blit, tint);
        return;
    }
    ForBlend(blit, [&](auto tinted, auto additive, auto premultiplied) {
        DrawAny<decltype(tinted)::value, decltype(additive)::value, decltype(premultiplied)::value>(
            target, area, source, blit, tint);
    });
}

void PixelCompositor::Premultiply(const PixelBuffer& source, const PixelBuffer& out, std::uint8_t r,
                                  std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const int w = std::min(source.width, out.width);
    const int h = std::min(source.height, out.height);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = Row(source, y);
        std::uint32_t* to = Row(out, y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = from[x];
            // The same roundings as tinting while drawing, so a baked picture looks the same.
            const std::uint32_t alpha = Div255((p >> 24) * a);
            const std::uint32_t red = Div255(Div255(((p >> 16) & 0xffu) * r) * alpha);
            const std::uint32_t green = Div255(Div255(((p >> 8) & 0xffu) * g) * alpha);
            const std::uint32_t blue = Div255(Div255((p & 0xffu) * b) * alpha);
            to[x] = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
}

bool PixelCompositor::Round(const PixelBuffer& source) {
    // Particles are small; a large picture is not worth two full-size copies to find out.
    constexpr int kLargestChecked = 256;
    if (source.pixels == nullptr || source.width != source.height || source.width < 2 ||
        source.width > kLargestChecked) {
        return false;
    }
    const int side = source.width;
    // Both drawn over clear pixels the same way, so only the turn differs between them.
    std::vector<std::uint32_t> plain(static_cast<std::size_t>(side) * side, 0u);
    std::vector<std::uint32_t> turned(plain.size(), 0u);
    const PixelBuffer plainView{plain.data(), side, side, side * 4};
    const PixelBuffer turnedView{turned.data(), side, side, side * 4};
    Blit blit;
    blit.source = PixelRect{0, 0, side, side};
    blit.w = blit.h = static_cast<float>(side);
    blit.pivotX = blit.pivotY = static_cast<float>(side) * 0.5f;
    Draw(plainView, {}, source, blit);
    blit.degrees = 37.0f;
    Draw(turnedView, {}, source, blit);
    // Filtering softens a turned picture a little everywhere; a feature that moves shows as a
    // large difference somewhere.
    constexpr int kTolerance = 24;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((plain[i] >> shift) & 0xffu);
            const int b = static_cast<int>((turned[i] >> shift) & 0xffu);
            if (a - b > kTolerance || b - a > kTolerance)
                return false;
        }
    }
    return true;
}

PixelCompositor::Blit PixelCompositor::Trimmed(const Blit& blit, const PixelRect& content) {
    const PixelRect& part = blit.source;
    if (part.w <= 0 || part.h <= 0)
        return blit;
    // One clear pixel stays around the content, for filtering reads it.
    const int x0 = std::max(part.x, content.x - 1);
    const int y0 = std::max(part.y, content.y - 1);
    const int x1 = std::min(part.x + part.w, content.x + content.w + 1);
    const int y1 = std::min(part.y + part.h, content.y + content.h + 1);
    Blit out = blit;
    if (x1 <= x0 || y1 <= y0) {
        out.a = 0;  // only clear pixels: nothing to draw
        return out;
    }
    if (x0 == part.x && y0 == part.y && x1 == part.x + part.w && y1 == part.y + part.h)
        return out;
    const float kx = blit.w / static_cast<float>(part.w);
    const float ky = blit.h / static_cast<float>(part.h);
    out.source = PixelRect{x0, y0, x1 - x0, y1 - y0};
    // Mirrored, the part's right end lands at the left of its rectangle.
    const int before = blit.flipX ? part.x + part.w - x1 : x0 - part.x;
    out.x = blit.x + static_cast<float>(before) * kx;
    out.y = blit.y + static_cast<float>(y0 - part.y) * ky;
    out.w = static_cast<float>(x1 - x0) * kx;
    out.h = static_cast<float>(y1 - y0) * ky;
    return out;
}

PixelCompositor::Margins PixelCompositor::ClearMargins(const PixelBuffer& source) {
    auto clear = [&](int x, int y) { return (Row(source, y)[x] >> 24) == 0; };
    auto rowClear = [&](int y) {
        for (int x = 0; x < source.width; ++x) {
            if (!clear(x, y))
                return false;
        }
        return true;
    };
    auto columnClear = [&](int x) {
        for (int y = 0; y < source.height; ++y) {
            if (!clear(x, y))
                return false;
        }
        return true;
    };
    Margins m;
    while (m.top < source.height && rowClear(m.top))
        ++m.top;
    if (m.top == source.height)
        return Margins{source.width, source.height, source.width, source.height};
    while (rowClear(source.height - 1 - m.bottom))
        ++m.bottom;
    while (columnClear(m.left))
        ++m.left;
    while (columnClear(source.width - 1 - m.right))
        ++m.right;
    return m;
}

bool PixelCompositor::Opaque(const PixelBuffer& source) {
    for (int y = 0; y < source.height; ++y) {
        const std::uint32_t* row = Row(source, y);
        for (int x = 0; x < source.width; ++x) {
            if ((row[x] >> 24) != 0xffu)
                return false;
        }
    }
    return true;
}

}  // namespace cauldron::sdl
