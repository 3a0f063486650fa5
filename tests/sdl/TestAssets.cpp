/*
 * Builds a temporary assets folder and fills it with generated SVG text and WAV bytes. The
 * constructor makes the folder, the writers add files through one shared helper, and the
 * destructor deletes the whole tree, so paths under Root last only as long as the object.
 */
#include "TestAssets.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace cauldron::sdl::test {

namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

// Low half first, so 0x12345678 is stored as 78 56 34 12, the byte order WAV needs whatever the
// host uses.
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xffff));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

TestAssets::TestAssets() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel runs apart, and the counter keeps objects within one process
    // apart.
    root_ = std::filesystem::temp_directory_path() /
            ("cauldron-sdl-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "sprites");
    std::filesystem::create_directories(root_ / "sounds");
}

TestAssets::~TestAssets() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TestAssets::Sprite(const std::string& name, const std::string& svg) const {
    Write(root_ / "sprites" / name, svg);
}

void TestAssets::SolidSprite(const std::string& name, const std::string& colour, int size) const {
    const std::string s = std::to_string(size);
    Sprite(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s +
                     "\" viewBox=\"0 0 " + s + " " + s + "\"><rect width=\"" + s + "\" height=\"" +
                     s + "\" fill=\"" + colour + "\"/></svg>");
}

void TestAssets::Tone(const std::string& name, double seconds) const {
    constexpr std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string wav = "RIFF";
    // This size leaves out the first eight bytes of the file: half a second is 11025 frames, so
    // 22050 data bytes and 22086 here.
    Put32(wav, 36 + frames * 2);
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1);  // PCM
    Put16(wav, 1);  // mono
    Put32(wav, rate);
    Put32(wav, rate * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    wav += "data";
    Put32(wav, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = 3000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
        // Goes through the signed type first, because converting a negative double straight to
        // unsigned is undefined.
        Put16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    Write(root_ / "sounds" / name, wav);
}

}  // namespace cauldron::sdl::test
