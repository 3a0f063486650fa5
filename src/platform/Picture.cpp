/*
 * Cuts a picture key at its first '?', leaving the file path.
 */
#include "platform/Picture.h"

namespace cauldron {

std::string Picture::File() const {
    const auto q = key.find('?');
    return q == std::string::npos ? key : key.substr(0, q);
}

}  // namespace cauldron
