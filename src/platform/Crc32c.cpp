/*
 * Computes CRC-32C by one of two routes that share the same start value, final inversion and
 * pattern: whole eight-byte words first, then the remaining bytes singly. Of picks the route by
 * asking the processor.
 */
#include "platform/Crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <nmmintrin.h>
#endif

namespace cauldron {

namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78u;  // reflected Castagnoli

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables MakeTables() {
    Tables t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    // Needs the finished t[0], which is looked up by arbitrary bytes. t[k][n] is t[0][n] carried
    // on through k zero bytes.
    for (std::uint32_t n = 0; n < 256; ++n) {
        for (std::size_t k = 1; k < 8; ++k)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
    }
    return t;
}

std::uint64_t LoadLittle64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
// Compiled for SSE 4.2 whatever the rest of the build targets, so it may run only after
// HasHardware has said yes. 20 bytes take two word steps and four byte steps.
__attribute__((target("sse4.2"))) std::uint32_t Hardware(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::uint64_t c = 0xFFFFFFFFu;
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        c = _mm_crc32_u64(c, word);
        p += 8;
        n -= 8;
    }
    auto c32 = static_cast<std::uint32_t>(c);
    while (n-- > 0)
        c32 = _mm_crc32_u8(c32, *p++);
    return c32 ^ 0xFFFFFFFFu;
}

bool HasHardware() {
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

}  // namespace

std::uint32_t Crc32c::OfPortable(std::string_view bytes) {
    static const Tables t = MakeTables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::uint32_t c = 0xFFFFFFFFu;
    while (n >= 8) {
        // The running CRC folds into the first four bytes of the word. The first byte then goes
        // through t[7] because seven more follow it, and the last through t[0].
        const std::uint64_t word = LoadLittle64(p) ^ c;
        c = t[7][word & 0xFF] ^ t[6][(word >> 8) & 0xFF] ^ t[5][(word >> 16) & 0xFF] ^
            t[4][(word >> 24) & 0xFF] ^ t[3][(word >> 32) & 0xFF] ^ t[2][(word >> 40) & 0xFF] ^
            t[1][(word >> 48) & 0xFF] ^ t[0][word >> 56];
        p += 8;
        n -= 8;
    }
    while (n-- > 0)
        c = t[0][(c ^ *p++) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32c::Of(std::string_view bytes) {
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
    if (HasHardware())
        return Hardware(bytes);
#endif
    return OfPortable(bytes);
}

}  // namespace cauldron
