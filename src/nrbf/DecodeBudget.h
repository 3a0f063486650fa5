#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nrbf/ByteReader.h"

// The bookkeeping both save readers share: the memory budget they charge before they take
// anything, and the index of object ids. The layout reader runs the same index with the same
// charges as the general reader, so that what it measures is what the general reader would use.
namespace cauldron::nrbf::decoding {

constexpr std::uint32_t kNone = UINT32_MAX;

// The memory the reader holds, charged before it is taken.
class Budget {
  public:
    explicit Budget(std::size_t limit) : limit_(limit) {}

    void Charge(std::size_t bytes, std::size_t offset) {
        if (bytes > limit_ - used_) {
            ByteReader::Fail(offset, "a file that reads within " + std::to_string(limit_) +
                                         " bytes of memory, twice its size and 8 MiB "
                                         "(this one needs more)");
        }
        used_ += bytes;
        peak_ = std::max(peak_, used_);
    }
    void Refund(std::size_t bytes) { used_ -= bytes; }

    std::size_t Limit() const { return limit_; }
    // The most held at once so far.
    std::size_t Peak() const { return peak_; }

  private:
    std::size_t limit_;
    std::size_t used_ = 0;
    std::size_t peak_ = 0;
};

// Makes room for `atLeast` elements, charging the new block while the old one still lives.
template <class V>
void Reserve(V& v, std::size_t atLeast, Budget& budget, std::size_t offset) {
    if (atLeast <= v.capacity()) {
        return;
    }
    using T = typename V::value_type;
    const std::size_t capacity = std::max<std::size_t>({16, v.capacity() * 2, atLeast});
    const std::size_t old = v.capacity() * sizeof(T);
    budget.Charge(capacity * sizeof(T), offset);
    v.reserve(capacity);
    budget.Refund(old);
}

template <class V, class T>
void Push(V& v, T&& value, Budget& budget, std::size_t offset) {
    Reserve(v, v.size() + 1, budget, offset);
    v.push_back(std::forward<T>(value));
}

// How many objects to make room for at once in a file of this size: a save holds an object
// every 20 to 40 bytes, half of them on each side of the ids, and a reference every 40 or so.
inline std::size_t ExpectedObjects(std::size_t fileSize) {
    return std::min<std::size_t>(fileSize / 40 + 16, 16384);
}

// Where an object starts in the file, and for a class record the shape its members have.
struct Object {
    std::uint32_t offset = kNone;
    std::uint32_t shape = kNone;
};

// Object ids to their Object. Writers count ids up from 1 and value types down from -1, so the
// ids of a file are mostly small numbers: those sit in two arrays indexed by the id itself. The
// arrays grow with the ids stored and never past twice their count plus a few thousand, so ids
// spread out on purpose go to an ordered map instead, which no choice of ids can slow down.
class IdIndex {
  public:
    const Object* Find(std::int32_t id) const {
        const bool up = id > 0;
        const std::uint64_t at = Magnitude(id);
        const std::vector<Object>& side = up ? up_ : down_;
        if (at < side.size() && side[at].offset != kNone) {
            return &side[at];
        }
        if (far_.empty()) {
            return nullptr;
        }
        const auto found = far_.find(id);
        return found != far_.end() ? &found->second : nullptr;
    }

    // Room for about `count` ids on each side before the first grows, charged as any growth is:
    // a save's ids run up one by one, and growing from nothing copied them many times over.
    void Prepare(std::size_t count, Budget& budget) {
        Reserve(up_, count, budget, 0);
        Reserve(down_, count, budget, 0);
    }

    // False, storing nothing, when the id is there already.
    bool Insert(std::int32_t id, Object object, Budget& budget, std::size_t offset) {
        const bool up = id > 0;
        std::vector<Object>& side = up ? up_ : down_;
        std::size_t& count = up ? upCount_ : downCount_;
        const std::uint64_t at = Magnitude(id);
        // The usual case, an id within the room already made: one look at its slot.
        if (at < side.size()) {
            if (side[at].offset != kNone || (!far_.empty() && far_.find(id) != far_.end())) {
                return false;
            }
            side[at] = object;
            ++count;
            return true;
        }
        if (Find(id) != nullptr) {
            return false;
        }
        const std::uint64_t window = 2 * static_cast<std::uint64_t>(count) + 4096;
        if (at <= window) {
            if (at >= side.size()) {
                const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(
                    window + 1, std::max<std::uint64_t>(at + 1, 2 * side.size())));
                Reserve(side, size, budget, offset);
                side.resize(size);
            }
            side[at] = object;
        } else {
            budget.Charge(kFarNode, offset);
            far_.emplace(id, object);
        }
        ++count;
        return true;
    }

    // What the first Insert into an empty index charges: the arrays are sized by the id itself.
    static std::size_t FirstInsertCost(std::int32_t id) {
        const std::uint64_t at = Magnitude(id);
        return at <= 4096 ? sizeof(Object) * std::max<std::size_t>(16, at + 1) : kFarNode;
    }

    // A map node: the pair, the tree's links and the allocator's own bytes.
    static constexpr std::size_t kFarNode = 64;

  private:
    static std::uint64_t Magnitude(std::int32_t id) {
        return id < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(id))
                      : static_cast<std::uint64_t>(id);
    }

    std::vector<Object> up_;
    std::vector<Object> down_;
    std::size_t upCount_ = 0;
    std::size_t downCount_ = 0;
    std::map<std::int32_t, Object> far_;
};

}  // namespace cauldron::nrbf::decoding
