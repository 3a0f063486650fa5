/*
 * Formats a rejected file's offset and expectation as one line.
 */
#include "nrbf/DecodeError.h"

namespace cauldron::nrbf {

std::string DecodeError::Describe() const {
    return "byte " + std::to_string(offset) + ": expected " + expected;
}

}  // namespace cauldron::nrbf
