/*
 * Records key events so that a repeated Press while held adds no new press.
 */
#include "platform/Keyboard.h"

namespace cauldron {

void Keyboard::Press(const std::string& key) {
    if (!held_.contains(key))
        pressedThisFrame_.insert(key);
    held_.insert(key);
}

void Keyboard::Release(const std::string& key) {
    held_.erase(key);
}

}  // namespace cauldron
