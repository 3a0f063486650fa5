#pragma once

#include <set>
#include <string>

namespace cauldron {

// Which keys are held and which went down this frame, by name ("S", "Space", ...).
class Keyboard {
  public:
    void Press(const std::string& key);
    void Release(const std::string& key);
    // Forgets this frame's presses; called when a frame ends.
    void EndFrame() { pressedThisFrame_.clear(); }

    bool IsHeld(const std::string& key) const { return held_.contains(key); }
    bool WentDown(const std::string& key) const { return pressedThisFrame_.contains(key); }

  private:
    std::set<std::string> held_;
    std::set<std::string> pressedThisFrame_;
};

}  // namespace cauldron
