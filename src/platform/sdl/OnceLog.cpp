/*
 * Filters warnings through a bounded set of the message texts already printed.
 */
#include "platform/sdl/OnceLog.h"

#include <cstdio>

namespace cauldron::sdl {

void OnceLog::Warn(const std::string& message) {
    if (seen_.contains(message))
        return;
    // With 256 stored, a 257th distinct message is dropped unstored, so WasWarned stays false for
    // it.
    if (seen_.size() >= kMaxDistinct) {
        if (!suppressed_)
            std::fprintf(stderr, "cauldron: further warnings suppressed\n");
        suppressed_ = true;
        return;
    }
    seen_.insert(message);
    std::fprintf(stderr, "cauldron: %s\n", message.c_str());
}

}  // namespace cauldron::sdl
