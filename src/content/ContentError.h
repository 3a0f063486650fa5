#pragma once

#include <stdexcept>

namespace cauldron {

// A fault in the authored content that stops start-up. The message is one line naming the file,
// the entry, the field and what is wrong, ready to be shown as it is.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace cauldron
