#pragma once

#include "platform/DateTimeSource.h"

namespace cauldron {

// The machine's clock and time zone.
class SystemDateTimeSource : public DateTimeSource {
  public:
    DateTime NowLocal() const override;
    DateTime NowUtc() const override;
};

}  // namespace cauldron
