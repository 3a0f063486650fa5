#pragma once

#include <functional>

#include "platform/Button.h"

namespace cauldron {

// Binds a click action with one or two fixed parameters to a button, so that the rows of a
// list built at run time share one handler that learns which row was tapped. Listeners are
// only ever added: binding a button twice makes one click call the action twice.
class ButtonExtension {
  public:
    template <typename T>
    static void AddEventListener(Button& button, T param, std::function<void(T)> OnClick) {
        button.AddListener([param, OnClick = std::move(OnClick)]() { OnClick(param); });
    }

    template <typename T>
    static void AddEventListener(Button& button, T param, T param1,
                                 std::function<void(T, T)> OnClick) {
        button.AddListener(
            [param, param1, OnClick = std::move(OnClick)]() { OnClick(param, param1); });
    }
};

}  // namespace cauldron
