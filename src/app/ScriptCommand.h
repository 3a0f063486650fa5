#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cauldron {

// One line of a scenario script.
struct ScriptCommand {
    enum class Kind {
        Tap,
        Touch,
        Drag,
        Wait,
        Frames,
        Key,
        Shot,
        Echo,
        Quit,
        Restart,
        Clock,
        Expect
    };
    // What an `expect` line checks.
    enum class Check { Shown, Hidden, Gone, Text, Coins, Log, Value, Focus };
    Kind kind = Kind::Echo;
    Check check = Check::Shown;
    std::string text;      // the path, key name (a pad's button as "Pad" and its name), file name
                           // or text to print
    std::string expected;  // expect text / log: the text looked for; value: its name
    std::vector<int> numbers;       // expect coins: any of these
    double seconds = 0;             // wait
    double number = 0;              // drag: where to (0..1); expect value: the value wanted
    std::int64_t clockSeconds = 0;  // clock: how far to move it, back when negative
    int count = 0;                  // frames
    int line = 0;                   // 1-based line in the script
};

}  // namespace cauldron
