#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace cauldron {

// An ordered list of callbacks. Subscribing appends; unsubscribing removes the last equal
// subscription, where two subscriptions are equal when they name the same object and the same
// member function (so a handler can remove itself); raising calls the list as it stood when the
// raise began, in order, so a callback's own subscriptions take effect from the next raise.
// Raises nest.
//
// Subscriptions belong to one event object: copying an event (as copying a component does)
// gives an empty one.
template <typename... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) {
        subscriptions_.clear();
        return *this;
    }

    // Subscribes obj->Method.
    template <auto Method, typename T>
    void Subscribe(T* obj) {
        subscriptions_.push_back(
            {obj, &Tag<Method>::id, [obj](Args... args) { (obj->*Method)(args...); }});
    }

    template <auto Method, typename T>
    void Unsubscribe(T* obj) {
        Remove(obj, &Tag<Method>::id);
    }

    // Subscribes a callable under an (owner, tag) pair that a later Unsubscribe names again.
    // Either may be null; two null pairs are equal.
    void Subscribe(const void* owner, const void* tag, std::function<void(Args...)> fn) {
        subscriptions_.push_back({owner, tag, std::move(fn)});
    }

    void Unsubscribe(const void* owner, const void* tag) { Remove(owner, tag); }

    void Raise(Args... args) {
        const std::vector<Subscription> snapshot = subscriptions_;
        for (const Subscription& s : snapshot)
            s.fn(args...);
    }

    std::size_t Count() const { return subscriptions_.size(); }
    void Clear() { subscriptions_.clear(); }

  private:
    template <auto Method>
    struct Tag {
        static constexpr char id = 0;
    };

    struct Subscription {
        const void* owner;
        const void* tag;
        std::function<void(Args...)> fn;
    };

    void Remove(const void* owner, const void* tag) {
        for (auto it = subscriptions_.rbegin(); it != subscriptions_.rend(); ++it) {
            if (it->owner == owner && it->tag == tag) {
                subscriptions_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Subscription> subscriptions_;
};

}  // namespace cauldron
