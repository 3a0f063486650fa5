#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace cauldron::sdl {

// A cache that keeps what was used last and drops the least recently used entries once their
// summed cost passes a cap. The cost is whatever the owner budgets: bytes of a texture, or 1 per
// entry. A pointer or reference it hands out stays valid until the next Insert or Clear.
template <typename Value>
class LruCache {
  public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity) {}

    // The entry for `key`, now the most recently used; null when absent.
    Value* Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    bool Contains(const std::string& key) const { return index_.contains(key); }

    // Drops the least recently used entries until `cost` more would fit under the cap.
    void MakeRoom(std::size_t cost) {
        while (!order_.empty() && cost_ + cost > capacity_) {
            Entry& last = order_.back();
            cost_ -= last.cost;
            index_.erase(last.key);
            order_.pop_back();
        }
    }

    // Makes `key` the least recently used entry, the first to go when room is needed.
    void Demote(const std::string& key) {
        auto it = index_.find(key);
        if (it != index_.end())
            order_.splice(order_.end(), order_, it->second);
    }

    // Stores `value` under `key` (replacing an older one) and evicts from the least recently used
    // end until the cost fits. The new entry is never evicted by its own insertion, so a single
    // entry larger than the cap still works for as long as nothing else is inserted.
    Value& Insert(const std::string& key, Value value, std::size_t cost) {
        Erase(key);
        order_.push_front(Entry{key, std::move(value), cost});
        index_[key] = order_.begin();
        cost_ += cost;
        Shrink();
        return order_.front().value;
    }

    // A new cap; the least recently used entries go until the cost fits it.
    void SetCapacity(std::size_t capacity) {
        capacity_ = capacity;
        Shrink();
    }

    void Erase(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return;
        cost_ -= it->second->cost;
        order_.erase(it->second);
        index_.erase(it);
    }

    void Clear() {
        index_.clear();
        order_.clear();
        cost_ = 0;
    }

    std::size_t Size() const { return order_.size(); }
    std::size_t Cost() const { return cost_; }
    std::size_t Capacity() const { return capacity_; }

  private:
    void Shrink() {
        while (cost_ > capacity_ && order_.size() > 1) {
            Entry& last = order_.back();
            cost_ -= last.cost;
            index_.erase(last.key);
            order_.pop_back();
        }
    }

    struct Entry {
        std::string key;
        Value value;
        std::size_t cost;
    };

    std::size_t capacity_;
    std::size_t cost_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace cauldron::sdl
