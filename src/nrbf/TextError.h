#pragma once

#include <cstddef>
#include <string>

namespace cauldron::nrbf {

// Why a canonical text was rejected: its 1-based line number and what is wrong there.
struct TextError {
    std::size_t line = 0;
    std::string message;

    // "line 12: ..." for the save tool.
    std::string Describe() const { return "line " + std::to_string(line) + ": " + message; }
};

}  // namespace cauldron::nrbf
