#pragma once

#include <cstdint>

#include "platform/DateTimeSource.h"

namespace cauldron {

// A clock that stands still until a test moves it; local time is universal time plus an offset.
class FixedDateTimeSource : public DateTimeSource {
  public:
    explicit FixedDateTimeSource(DateTime utc, std::int64_t localOffsetSeconds = 0)
        : utc_(utc), offset_(localOffsetSeconds) {}
    DateTime NowLocal() const override { return utc_.AddSeconds(offset_); }
    DateTime NowUtc() const override { return utc_; }
    void Advance(std::int64_t seconds) { utc_ = utc_.AddSeconds(seconds); }
    void Set(DateTime utc) { utc_ = utc; }

  private:
    DateTime utc_;
    std::int64_t offset_;
};

}  // namespace cauldron
