#pragma once

#include <functional>
#include <utility>

namespace cauldron {

// Where a component asks for the whole game to be written. The scene points it at the save
// manager; a scene without one answers nothing, so every place that saves already says so and
// gets its save once the manager is wired in.
class SaveRequest {
  public:
    void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    void SaveGame() const {
        if (handler_)
            handler_();
    }

  private:
    std::function<void()> handler_;
};

}  // namespace cauldron
