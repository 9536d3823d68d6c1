#pragma once
// Dates: formatting and strict parsing with the platform's date-format
// patterns, and calendar arithmetic, in a given time zone.
//
// A date is a `platform::Date`: seconds since 1970-01-01 00:00:00 UTC as a
// double (fractions are milliseconds and below), the same number that
// platform::clock::wallNow() answers.
//
// Patterns are the platform's (Unicode) date-format patterns: "yyyy-MM-dd",
// "yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss", "y-M-d HH:mm:ss", "YYYY" (the year
// of the week), "hh" (12-hour clock) with "a", "EEE", "SSS", "Z", literal text
// such as "MM月dd日" and 'quoted' literals.
//
// The time zone is an IANA name ("Asia/Shanghai"), "UTC"/"GMT" or an offset
// ("GMT+8", "GMT+08:00"); empty means the device's zone
// (platform::clock::deviceTimeZone()). An unknown zone or an invalid pattern
// gives an empty result. The calendar is always the Gregorian one.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Date = double;

namespace date {

// The locale for month and weekday names and "a" (default "en_US_POSIX":
// "Wed", "PM"; "zh_CN" gives "周三", "下午"). A setting; tests reset it.
void setDefaultLocale(const std::string& locale);
std::string defaultLocale();

bool isKnownTimeZone(std::string_view timeZone);

// The date in the pattern; "" for an unknown zone, an invalid pattern or a
// date that is not a finite number.
std::string format(Date date, std::string_view pattern, std::string_view timeZone = {},
                   std::string_view locale = {});

// Strict parsing: every field must be valid (no month 13, no 30 February, no
// hour 25), the whole text must match the pattern (nothing left over), and an
// empty text fails. Fields the pattern does not hold take their start values
// (1970, January, the 1st, midnight) in the zone.
std::optional<Date> parse(std::string_view text, std::string_view pattern, std::string_view timeZone = {},
                          std::string_view locale = {});

// The platform's description of a date: "2026-01-15 02:30:00 +0000" (UTC).
std::string description(Date date);

struct Components {
  int year = 1970;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 0;  // 1 = Sunday ... 7 = Saturday (ignored by fromComponents)
  bool operator==(const Components&) const = default;
};

// The calendar fields of an instant in the zone.
std::optional<Components> components(Date date, std::string_view timeZone = {});
// The instant of calendar fields in the zone; empty optional for fields out of
// range (month 13, 31 April, minute 60).
std::optional<Date> fromComponents(const Components& fields, std::string_view timeZone = {});
// Midnight at the start of the date's day in the zone.
std::optional<Date> startOfDay(Date date, std::string_view timeZone = {});
// Calendar days from `from` to `to` in the zone: 1 from 23:59 to 00:01 of the
// next day, -1 the other way, 0 within one day.
std::optional<int> daysBetween(Date from, Date to, std::string_view timeZone = {});
// The date moved by calendar days or months in the zone, the time of day
// kept (31 January plus one month is 28 or 29 February).
std::optional<Date> addingDays(Date date, int days, std::string_view timeZone = {});
std::optional<Date> addingMonths(Date date, int months, std::string_view timeZone = {});
// The zone's offset from GMT at that instant, in seconds (28800 for Asia/Shanghai).
std::optional<int> secondsFromGmt(Date date, std::string_view timeZone = {});

}  // namespace date
}  // namespace platform
