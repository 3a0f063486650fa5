/*
 * Reads the system clock and breaks it down into local or UTC civil time, both converted by
 * FromTm.
 */
#include "platform/SystemDateTimeSource.h"

#include <ctime>

namespace cauldron {

namespace {

DateTime FromTm(const std::tm& t) {
    // tm counts years from 1900 and months from 0; a leap second, 60, is stored as 59.
    auto dt = DateTime::FromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                                  t.tm_sec < 60 ? t.tm_sec : 59);
    return dt ? *dt : DateTime();
}

}  // namespace

DateTime SystemDateTimeSource::NowLocal() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromTm(local);
}

DateTime SystemDateTimeSource::NowUtc() const {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return FromTm(utc);
}

}  // namespace cauldron
