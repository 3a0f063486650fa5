/*
 * Calls a button's listeners from a copy of the list, so that a listener may add or clear
 * listeners while the loop runs.
 */
#include "platform/Button.h"

namespace cauldron {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled())
        return;
    const std::vector<std::function<void()>> snapshot = listeners_;
    for (const auto& listener : snapshot)
        listener();
}

}  // namespace cauldron
