#pragma once

#include <string>

namespace cauldron::nrbf {

// Why a Save could not be written: a text that no reader would accept back, named by its place
// ("ItemsData[1].Name is not valid UTF-8"). Writing such a file would lose the whole save on the
// next load, so the encoder refuses instead.
struct EncodeError {
    std::string message;
};

}  // namespace cauldron::nrbf
