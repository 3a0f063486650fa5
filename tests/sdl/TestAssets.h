#pragma once

#include <filesystem>
#include <string>

namespace cauldron::sdl::test {

// A throw-away assets folder for one test: sprites/ and sounds/ under a fresh temporary
// directory, removed again when the test ends.
class TestAssets {
  public:
    TestAssets();
    ~TestAssets();
    TestAssets(const TestAssets&) = delete;
    TestAssets& operator=(const TestAssets&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Writes sprites/<name> with the given text.
    void Sprite(const std::string& name, const std::string& svg) const;
    // Writes sprites/<name>: a square picture of `size` user units filled with `colour`.
    void SolidSprite(const std::string& name, const std::string& colour, int size = 64) const;
    // Writes sounds/<name>: 16-bit mono 22050 Hz, a quiet tone lasting `seconds`.
    void Tone(const std::string& name, double seconds) const;

  private:
    std::filesystem::path root_;
};

}  // namespace cauldron::sdl::test
