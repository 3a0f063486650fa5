#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace cauldron::nrbf {

// The texts a save writer has already put in its output, so that a repeated text is written once
// and referred to after that, as .NET does. A slot holds a hash of the text and the offset of its
// BinaryObjectString record in the output: the written bytes are the key, so nothing is copied
// or allocated per text, and the 8,000 texts of a large save take 128 KB of slots. Half of the
// slots at least stay empty, sized once from the number of texts the save can hold.
class WrittenTexts {
  public:
    // Room for `most` distinct texts, over an output that starts at `base` and never moves.
    WrittenTexts(std::size_t most, const std::uint8_t* base) : base_(base) {
        std::size_t capacity = 16;
        int bits = 4;
        while (capacity < 2 * most) {
            capacity *= 2;
            ++bits;
        }
        slots_.resize(capacity);
        mask_ = capacity - 1;
        shift_ = 64 - bits;
    }

    // The id of the record of an equal text written before; otherwise 0, and the text is taken
    // to be written next, as a record at `offset` (never 0: the stream starts with its header).
    // `ascii` tells whether every byte of the text is below 0x80, found on the same pass over it.
    std::int32_t FindOrAdd(std::string_view text, std::uint32_t offset, bool& ascii) {
        const std::uint64_t hash = Hash(text, ascii);
        const auto tag = static_cast<std::uint32_t>(hash);
        for (std::size_t i = static_cast<std::size_t>(hash >> shift_);; i = (i + 1) & mask_) {
            const std::uint64_t slot = slots_[i];
            const auto written = static_cast<std::uint32_t>(slot >> 32);
            if (written == 0) {
                slots_[i] = std::uint64_t{offset} << 32 | tag;
                return 0;
            }
            if (static_cast<std::uint32_t>(slot) == tag && Holds(written, text)) {
                return static_cast<std::int32_t>(Load32(base_ + written + 1));
            }
        }
    }

    // 64 bits of any text, eight bytes a step: the top bits pick the slot, the low ones are kept
    // to skip comparing texts that only share a slot.
    static std::uint64_t Hash(std::string_view text, bool& ascii) {
        const auto* at = reinterpret_cast<const unsigned char*>(text.data());
        std::size_t left = text.size();
        std::uint64_t hash = (left + 1) * 0x9e3779b97f4a7c15ull;
        std::uint64_t any = 0;
        std::uint64_t last = 0;
        if (left > 8) {
            for (; left > 8; left -= 8, at += 8) {
                const std::uint64_t word = Load64(at);
                any |= word;
                hash = Step(hash, word);
            }
            // The last eight bytes, overlapping the word before unless the length is a multiple.
            last = Load64(at + left - 8);
        } else {
            last = Last(at, left);
        }
        any |= last;
        ascii = (any & 0x8080808080808080ull) == 0;
        hash = Step(hash, last);
        hash ^= hash >> 32;
        hash *= 0xd6e8feb86659fd93ull;
        hash ^= hash >> 32;
        return hash;
    }

  private:
    static std::uint64_t Load64(const unsigned char* at) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        return word;
    }
    static std::uint32_t Load32(const unsigned char* at) {
        std::uint32_t word = 0;
        std::memcpy(&word, at, 4);
        return word;
    }
    // The last zero to eight bytes of a text, loaded so that every byte counts once the length is
    // known, and no byte past the end is read.
    static std::uint64_t Last(const unsigned char* at, std::size_t left) {
        if (left == 8) {
            return Load64(at);
        }
        if (left >= 4) {
            return Load32(at) | std::uint64_t{Load32(at + left - 4)} << 32;
        }
        if (left > 0) {
            return std::uint64_t{at[0]} | std::uint64_t{at[left / 2]} << 8 |
                   std::uint64_t{at[left - 1]} << 16;
        }
        return 0;
    }
    static std::uint64_t Step(std::uint64_t hash, std::uint64_t word) {
        hash ^= word * 0xbf58476d1ce4e5b9ull;
        hash = (hash << 31) | (hash >> 33);
        return hash * 0x94d049bb133111ebull;
    }

    // Whether the record at `offset` (type, id, length, bytes) holds exactly `text`.
    bool Holds(std::uint32_t offset, std::string_view text) const {
        const std::uint8_t* at = base_ + offset + 5;
        std::size_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t part = *at++;
            length |= static_cast<std::size_t>(part & 0x7f) << shift;
            if ((part & 0x80) == 0) {
                break;
            }
        }
        if (length != text.size()) {
            return false;
        }
        // Most texts are a few words: compared here eight bytes at a time rather than in a call.
        const auto* other = reinterpret_cast<const unsigned char*>(text.data());
        if (length <= 8) {
            return Last(at, length) == Last(other, length);
        }
        for (; length > 8; length -= 8, at += 8, other += 8) {
            if (Load64(at) != Load64(other)) {
                return false;
            }
        }
        return Load64(at + length - 8) == Load64(other + length - 8);
    }

    const std::uint8_t* base_;
    // The offset of a text's record above, the low half of its hash below; 0 when empty.
    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace cauldron::nrbf
