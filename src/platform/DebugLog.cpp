/*
 * Stores each line before the sink, if one is set, receives the stored string.
 */
#include "platform/DebugLog.h"

namespace cauldron {

void DebugLog::Log(std::string_view line) {
    lines_.emplace_back(line);
    if (sink_)
        sink_(lines_.back());
}

}  // namespace cauldron
