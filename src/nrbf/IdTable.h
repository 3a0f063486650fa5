#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace cauldron::nrbf {

// The ids a file defines, each with the number of the record that defines it. Writers count ids
// up from 1 and value types down from -1, so nearly every id of a file is a small number: those
// sit in two arrays indexed by the id itself, which is one memory access and keeps neighbouring
// ids together. Ids far out (no writer we know makes them) go to an ordered map, which no choice
// of ids can slow down as it could a hash table. The arrays grow with the ids seen and never
// beyond `window`, which the reader derives from the size of the file.
class IdTable {
  public:
    static constexpr std::uint32_t Missing = UINT32_MAX;

    explicit IdTable(std::size_t window = 0) : window_(window) {}

    // The number stored for `id`, or Missing.
    std::uint32_t Find(std::int32_t id) const {
        if (const std::size_t at = Near(id); at != 0) {
            const std::vector<std::uint32_t>& side = id > 0 ? up_ : down_;
            return at < side.size() ? side[at] : Missing;
        }
        const auto found = far_.find(id);
        return found != far_.end() ? found->second : Missing;
    }

    // Stores `value` for `id` unless the id is there already; returns the number stored for the
    // id and whether it is the new one. `value` must not be Missing.
    std::pair<std::uint32_t, bool> Insert(std::int32_t id, std::uint32_t value) {
        if (const std::size_t at = Near(id); at != 0) {
            std::vector<std::uint32_t>& side = id > 0 ? up_ : down_;
            if (at >= side.size()) {
                std::size_t size = side.size() < 64 ? 64 : 2 * side.size();
                size = size <= at ? at + 1 : size;
                side.resize(size <= window_ + 1 ? size : window_ + 1, Missing);
            }
            std::uint32_t& slot = side[at];
            if (slot != Missing) {
                return {slot, false};
            }
            slot = value;
            return {value, true};
        }
        const auto [where, inserted] = far_.emplace(id, value);
        return {where->second, inserted};
    }

  private:
    // The index of the id in its array, or 0 when it lies outside the window (and for 0).
    std::size_t Near(std::int32_t id) const {
        const std::int64_t magnitude = id < 0 ? -static_cast<std::int64_t>(id) : id;
        return static_cast<std::uint64_t>(magnitude) <= window_
                   ? static_cast<std::size_t>(magnitude)
                   : 0;
    }

    std::size_t window_;
    std::vector<std::uint32_t> up_;
    std::vector<std::uint32_t> down_;
    std::map<std::int32_t, std::uint32_t> far_;
};

}  // namespace cauldron::nrbf
