#pragma once

#include <cstddef>
#include <string>

namespace cauldron::nrbf {

// Why a file was rejected: the byte offset where reading stopped and what should have been there.
struct DecodeError {
    std::size_t offset = 0;
    std::string expected;

    // One line for logs and for the save tool: "byte 12: expected ...".
    std::string Describe() const;
};

}  // namespace cauldron::nrbf
