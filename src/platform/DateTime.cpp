/*
 * Turns calendar dates into one count of seconds from 0001-01-01 and back. FromCivil checks the
 * fields and builds the count through DaysFromCivil; the date getters and ToString undo it through
 * CivilFromDays. Parse checks the shape of the text and leaves the ranges to FromCivil, so 02/30
 * is refused there.
 */
#include "platform/DateTime.h"

#include <cstdio>

namespace cauldron {

namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (after H. Hinnant's civil algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month. 1970-01-01 becomes month 10 of 1969: era 4,
    // year 369 of the era and day 306 of the year, which comes to 719162.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days separate 0001-01-01 from 1970-01-01; the formula counts from 1970.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    // The shift by 306 days moves the start to 1 March of year 0. Day 0 gives z = 306, so mp is
    // 10, d is 1 and m is 1, and the year goes from 0 to 1 because January belongs to the next
    // calendar year.
    const std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The divisions take out the leap days that have built up, so that dividing by 365 does not
    // reach the next year too early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12 to stay inside the table; FromCivil checks the month before it calls this.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` digits at text[pos].
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > text.size())
        return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                            int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // days is 64 bits wide, which the product needs: the year 9999 comes to over 300 thousand
    // million seconds.
    return DateTime(days * 86400 + hour * 3600 + minute * 60 + second);
}

int DateTime::Year() const {
    int y, m, d;
    // Whole days are enough for the date, so the division drops the time of day.
    CivilFromDays(seconds_ / 86400, y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    return d;
}

std::string DateTime::ToString() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    char text[32];
    // Zero padding keeps years 1 to 9999 at the fixed 19 characters that Parse expects.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", m, d, y, Hour(), Minute(),
                  Second());
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // "MM/dd/yyyy HH:mm:ss"
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    int month, day, year, hour, minute, second;
    // Digits accepts no signs or blanks, so " 1/02/2000 00:00:00" fails here although its length
    // and separators fit.
    if (!Digits(text, 0, 2, month) || !Digits(text, 3, 2, day) || !Digits(text, 6, 4, year) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) ||
        !Digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    return FromCivil(year, month, day, hour, minute, second);
}

}  // namespace cauldron
