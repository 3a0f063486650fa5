#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace cauldron {

// A tappable user-interface element. Listeners are called in the order they were added; a
// listener added during a click is called from the next click on.
class Button : public ComponentOf<Button> {
  public:
    Button() = default;
    // A copied button starts without listeners: they belong to whoever added them.
    Button(const Button& other) : ComponentOf<Button>(other), interactable(other.interactable) {}

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // What a tap released on the button does: calls the listeners when interactable.
    void Click();

    bool interactable = true;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace cauldron
