#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace cauldron {

// The one text form of a task's completion time, written at completion and read by the reload
// countdown and the save alike: "MM/dd/yyyy HH:mm:ss" in local time, to the whole second. It is
// the invariant culture's general form, so a .NET reader parses it with
// DateTime.Parse(text, CultureInfo.InvariantCulture) whatever the device's language.
class TaskDelayText {
  public:
    static std::string Write(const DateTime& localTime) { return localTime.ToString(); }
    // Nothing for a text that is not exactly that form (an empty one included).
    static std::optional<DateTime> Parse(std::string_view text) { return DateTime::Parse(text); }
};

}  // namespace cauldron
