#pragma once

#include <type_traits>

namespace cauldron {

// A component field that the component fills while it runs (its rows, the template it took, a
// component it found at start-up), as opposed to what the scene wires in. A copy of the
// component (Scene::Instantiate) starts such a field afresh, empty or null, instead of sharing
// the original's rows; so a component needs no copy constructor of its own to say so.
//
// Otherwise it is the value itself: a list is used as the list, a pointer as the pointer, and
// assigning one to another assigns the value.
template <typename T, bool = std::is_class_v<T>>
class RunState : public T {
  public:
    RunState() = default;
    RunState(const RunState&) : T() {}
    RunState& operator=(const RunState& other) {
        T::operator=(other);
        return *this;
    }
    using T::operator=;
};

template <typename T>
class RunState<T*, false> {
  public:
    RunState() = default;
    RunState(T* value) : value_(value) {}
    RunState(const RunState&) {}
    RunState& operator=(const RunState& other) {
        value_ = other.value_;
        return *this;
    }
    RunState& operator=(T* value) {
        value_ = value;
        return *this;
    }

    operator T*() const { return value_; }
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }

  private:
    T* value_ = nullptr;
};

}  // namespace cauldron
