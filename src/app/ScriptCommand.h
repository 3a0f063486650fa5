#pragma once

#include <string>

namespace cauldron {

// One line of a scenario script.
struct ScriptCommand {
    enum class Kind { Tap, Wait, Frames, Key, Shot, Echo, Quit };
    Kind kind = Kind::Echo;
    std::string text;    // the path, key name, file name or text to print
    double seconds = 0;  // wait
    int count = 0;       // frames
    int line = 0;        // 1-based line in the script
};

}  // namespace cauldron
