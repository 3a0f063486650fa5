#pragma once

#include "platform/DateTime.h"

namespace cauldron {

// Where "now" comes from: the system clock, or a clock a test sets.
class DateTimeSource {
  public:
    virtual ~DateTimeSource() = default;
    virtual DateTime NowLocal() const = 0;
    virtual DateTime NowUtc() const = 0;
};

}  // namespace cauldron
