#pragma once

#include <exception>

#include "nrbf/DecodeError.h"

namespace cauldron::nrbf {

// Carries a DecodeError out of the depths of a decoder to its entry point, which turns it back
// into a returned error; it never leaves the codec.
class DecodeFailure : public std::exception {
  public:
    explicit DecodeFailure(DecodeError error) : error_(std::move(error)) {}

    const DecodeError& Error() const { return error_; }
    const char* what() const noexcept override { return "save file rejected"; }

  private:
    DecodeError error_;
};

}  // namespace cauldron::nrbf
