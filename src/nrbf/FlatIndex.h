#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace cauldron::nrbf {

// A hash map from keys to 32-bit numbers in one open-addressed array, for the encoder's texts: it
// looks one up for every string of a save, and a node-based map spent more time allocating its
// nodes than finding them. Keys are hashed, then spread by a Fibonacci multiply so that weak low
// bits of a string hash still land evenly. It grows by doubling, before half of it is full, so
// its size follows what was put in and nothing else.
template <class Key, class Hash = std::hash<Key>>
class FlatIndex {
  public:
    static constexpr std::uint32_t Missing = UINT32_MAX;

    // Room for `count` keys without growing.
    void Reserve(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) {
            capacity *= 2;
        }
        if (capacity > slots_.size()) {
            Rehash(capacity);
        }
    }

    // The number stored for `key`, or Missing.
    std::uint32_t Find(const Key& key) const {
        if (slots_.empty()) {
            return Missing;
        }
        for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.value == Missing) {
                return Missing;
            }
            if (slot.key == key) {
                return slot.value;
            }
        }
    }

    // Stores `value` for `key` unless the key is there already; returns the number stored for
    // the key and whether it is the new one. `value` must not be Missing.
    std::pair<std::uint32_t, bool> Insert(const Key& key, std::uint32_t value) {
        if (2 * (size_ + 1) > slots_.size()) {
            Rehash(slots_.empty() ? 16 : 2 * slots_.size());
        }
        for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.value == Missing) {
                slot = Slot{key, value};
                ++size_;
                return {value, true};
            }
            if (slot.key == key) {
                return {slot.value, false};
            }
        }
    }

  private:
    struct Slot {
        Key key{};
        std::uint32_t value = Missing;
    };

    std::size_t Home(const Key& key) const {
        const std::uint64_t spread =
            static_cast<std::uint64_t>(Hash{}(key)) * 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(spread >> shift_);
    }

    void Rehash(std::size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) {
            --shift_;
        }
        size_ = 0;
        for (const Slot& slot : old) {
            if (slot.value != Missing) {
                Insert(slot.key, slot.value);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace cauldron::nrbf
