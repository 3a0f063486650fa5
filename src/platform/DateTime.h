#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cauldron {

// A calendar date and time to the whole second, in local or universal time as its source says.
// Its text form is "MM/dd/yyyy HH:mm:ss" (month, day, four-digit year, 24-hour time), and
// Parse reads exactly that form back, so a round trip is exact.
class DateTime {
  public:
    DateTime() = default;
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour, int minute,
                                             int second);
    // Seconds since 0001-01-01 00:00:00.
    static DateTime FromSeconds(std::int64_t seconds) { return DateTime(seconds); }
    std::int64_t Seconds() const { return seconds_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((seconds_ / 3600) % 24); }
    int Minute() const { return static_cast<int>((seconds_ / 60) % 60); }
    int Second() const { return static_cast<int>(seconds_ % 60); }

    std::string ToString() const;
    static std::optional<DateTime> Parse(std::string_view text);

    DateTime AddSeconds(std::int64_t s) const { return DateTime(seconds_ + s); }
    // (this - earlier) in minutes, with the fraction.
    double MinutesSince(const DateTime& earlier) const {
        return static_cast<double>(seconds_ - earlier.seconds_) / 60.0;
    }

    bool operator==(const DateTime&) const = default;
    bool operator<(const DateTime& o) const { return seconds_ < o.seconds_; }

  private:
    explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t seconds_ = 0;
};

}  // namespace cauldron
