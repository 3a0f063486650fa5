#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace cauldron::sdl {

// Warnings to stderr that appear once each: a missing picture is asked for every frame, and a
// log that repeats it sixty times a second hides everything else.
class OnceLog {
  public:
    // Prints "cauldron: <message>" unless the same message was printed before.
    void Warn(const std::string& message);
    bool WasWarned(const std::string& message) const { return seen_.contains(message); }

  private:
    // Past this many distinct warnings something is badly wrong and more lines help nobody.
    static constexpr std::size_t kMaxDistinct = 256;
    std::unordered_set<std::string> seen_;
    bool suppressed_ = false;
};

}  // namespace cauldron::sdl
