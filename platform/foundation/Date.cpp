/*
 * Formats, parses and does calendar arithmetic on second-based dates through ICU. Text work goes
 * through a per-thread cache of formatters, while field work opens a fresh Gregorian calendar per
 * call. An empty zone becomes the device's zone and an empty locale the default locale, both
 * looked up at the time of the call. Seconds turn into ICU's milliseconds on the way in and back
 * on the way out, and failures surface as an empty string or an empty optional.
 */
#include "platform/foundation/Date.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"

namespace platform::date {
namespace {

constexpr const char* kStartLocale = "en_US_POSIX";

std::mutex& localeMutex() {
  static std::mutex m;
  return m;
}

// Never destroyed: formatting on worker threads may still read it while the process exits.
std::string& localeSetting() {
  static std::string* locale = [] {
    ProcessServices::add([] {
      std::lock_guard lock(localeMutex());
      localeSetting() = kStartLocale;
    });
    return new std::string(kStartLocale);
  }();
  return *locale;
}

// Copies the device's zone at call time, so a later change of that setting affects the next call
// and not this one.
std::string zoneOrDevice(std::string_view zone) { return zone.empty() ? clock::deviceTimeZone() : std::string(zone); }

// ICU accepts any zone name and falls back to GMT for unknown ones; refuse those.
bool zoneKnown(const std::u16string& zone) {
  // An empty name is refused here, so callers that let empty mean the device's zone must resolve
  // it first with zoneOrDevice. The isSystem answer is ignored on purpose: offsets such as "GMT+8"
  // are valid without being system zones.
  if (zone.empty()) return false;
  UChar canonical[128];
  UBool isSystem = false;
  UErrorCode status = U_ZERO_ERROR;
  ucal_getCanonicalTimeZoneID(zone.data(), static_cast<int32_t>(zone.size()), canonical, 128, &isSystem, &status);
  return U_SUCCESS(status);
}

std::u16string utf16(std::string_view s) { return text::utf8ToUtf16Lossy(s); }

std::string calendarLocale(std::string_view locale) {
  std::string l = locale.empty() ? defaultLocale() : std::string(locale);
  // Some locales bring their own calendar: "th_TH" would otherwise count Buddhist years and print
  // 2026 as 2569. With the suffix it becomes "th_TH@calendar=gregorian". A locale that already has
  // an "@" part is used as it stands.
  if (l.find('@') == std::string::npos) l += "@calendar=gregorian";
  return l;
}

struct FormatCloser {
  void operator()(UDateFormat* f) const { udat_close(f); }
};
using FormatPtr = std::unique_ptr<UDateFormat, FormatCloser>;

struct CalendarCloser {
  void operator()(UCalendar* c) const { ucal_close(c); }
};
using CalendarPtr = std::unique_ptr<UCalendar, CalendarCloser>;

// Formatters are costly to open and not safe to share between threads: each
// thread keeps the ones it used last.
UDateFormat* formatter(std::string_view pattern, std::string_view zoneName, std::string_view locale) {
  thread_local std::map<std::string, FormatPtr> cache;
  const std::string zone = zoneOrDevice(zoneName);
  const std::string loc = calendarLocale(locale);
  // The key holds the resolved zone and locale, not the arguments, so changing a default picks
  // another formatter instead of a stale one. The NUL separators keep "a" + "bc" distinct from
  // "ab" + "c".
  std::string key = std::string(pattern);
  key += '\0';
  key += zone;
  key += '\0';
  key += loc;
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();

  const std::u16string zone16 = utf16(zone);
  const std::u16string pattern16 = utf16(pattern);
  if (!zoneKnown(zone16) || pattern.empty()) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  FormatPtr f(udat_open(UDAT_PATTERN, UDAT_PATTERN, loc.c_str(), zone16.data(), static_cast<int32_t>(zone16.size()),
                        pattern16.data(), static_cast<int32_t>(pattern16.size()), &status));
  if (U_FAILURE(status) || !f) return nullptr;
  // Strict mode makes parse refuse a month 13 instead of rolling it into the next year.
  udat_setLenient(f.get(), false);
  // Clearing comes before the insert, so the formatter about to be returned survives. The cache
  // never holds more than 32 entries.
  if (cache.size() >= 32) cache.clear();
  return cache.emplace(std::move(key), std::move(f)).first->second.get();
}

// The caller picks the leniency: calendarAt asks for a lenient calendar to move an existing
// instant about, fromComponents for a strict one so that impossible fields fail.
CalendarPtr calendar(std::string_view zoneName, bool lenient) {
  const std::u16string zone16 = utf16(zoneOrDevice(zoneName));
  if (!zoneKnown(zone16)) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  CalendarPtr c(ucal_open(zone16.data(), static_cast<int32_t>(zone16.size()), "en_US_POSIX@calendar=gregorian",
                          UCAL_GREGORIAN, &status));
  if (U_FAILURE(status) || !c) return nullptr;
  ucal_setAttribute(c.get(), UCAL_LENIENT, lenient ? 1 : 0);
  return c;
}

// NaN and the infinities fail, and so does a magnitude of 1e14 seconds or more, which keeps the
// millisecond value below 1e17.
bool validDate(Date d) { return std::isfinite(d) && std::fabs(d) < 1e14; }

CalendarPtr calendarAt(Date date, std::string_view zone) {
  if (!validDate(date)) return nullptr;
  CalendarPtr c = calendar(zone, true);
  if (!c) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  // Rounds to the nearest millisecond: 1.2346 seconds is 1234.6 and becomes 1235.
  ucal_setMillis(c.get(), std::round(date * 1000.0), &status);
  if (U_FAILURE(status)) return nullptr;
  return c;
}

// Answers seconds, despite the name. ucal_set reports no errors, so this is where ICU works out
// the instant from the fields and where a strict calendar rejects bad ones.
std::optional<Date> millisOf(UCalendar* c) {
  UErrorCode status = U_ZERO_ERROR;
  const UDate ms = ucal_getMillis(c, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return ms / 1000.0;
}

}  // namespace

void setDefaultLocale(const std::string& locale) {
  // Fetched before locking, so the first call's registration with ProcessServices runs without the
  // locale mutex.
  std::string& setting = localeSetting();
  std::lock_guard lock(localeMutex());
  setting = locale.empty() ? std::string(kStartLocale) : locale;
}

std::string defaultLocale() {
  std::string& setting = localeSetting();
  std::lock_guard lock(localeMutex());
  return setting;
}

// An empty name is unknown here, although the other functions take it as the device's zone.
bool isKnownTimeZone(std::string_view timeZone) { return zoneKnown(utf16(timeZone)); }

std::string format(Date date, std::string_view pattern, std::string_view timeZone, std::string_view locale) {
  if (!validDate(date)) return std::string();
  UDateFormat* f = formatter(pattern, timeZone, locale);
  if (!f) return std::string();
  UChar buf[256];
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = udat_format(f, std::round(date * 1000.0), buf, 256, nullptr, &status);
  // On overflow n is the full length needed, so a 300-unit result gets a 301-unit buffer. The
  // status must be reset first, since ICU functions return at once when handed a failed status.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    std::u16string big(static_cast<std::size_t>(n) + 1, u'\0');
    status = U_ZERO_ERROR;
    n = udat_format(f, std::round(date * 1000.0), big.data(), n + 1, nullptr, &status);
    if (U_FAILURE(status)) return std::string();
    return text::utf16ToUtf8(std::u16string_view(big.data(), static_cast<std::size_t>(n)));
  }
  if (U_FAILURE(status)) return std::string();
  // The length comes from n and not from a terminator, because a result of exactly 256 units
  // leaves no room for one.
  return text::utf16ToUtf8(std::u16string_view(buf, static_cast<std::size_t>(n)));
}

std::optional<Date> parse(std::string_view text, std::string_view pattern, std::string_view timeZone,
                          std::string_view locale) {
  if (text.empty()) return std::nullopt;
  auto text16 = text::utf8ToUtf16(text);
  if (!text16) return std::nullopt;
  UDateFormat* f = formatter(pattern, timeZone, locale);
  if (!f) return std::nullopt;
  int32_t position = 0;
  UErrorCode status = U_ZERO_ERROR;
  const UDate ms = udat_parse(f, text16->data(), static_cast<int32_t>(text16->size()), &position, &status);
  // ICU stops quietly where the pattern ends. For "2026-01-15x" with "yyyy-MM-dd" the position is
  // 10 of 11, so the text is refused.
  if (U_FAILURE(status) || position != static_cast<int32_t>(text16->size())) return std::nullopt;
  return ms / 1000.0;
}

// Zone and locale are given explicitly, so the device settings don't change this text.
std::string description(Date date) { return format(date, "yyyy-MM-dd HH:mm:ss Z", "UTC", "en_US_POSIX"); }

std::optional<Components> components(Date date, std::string_view timeZone) {
  CalendarPtr c = calendarAt(date, timeZone);
  if (!c) return std::nullopt;
  // The reads share one status: after a failure the later ones do nothing, and the single check at
  // the end catches it.
  UErrorCode status = U_ZERO_ERROR;
  const auto get = [&](UCalendarDateFields field) { return ucal_get(c.get(), field, &status); };
  Components out;
  // The extended year needs no era: 1 BC is year 0.
  out.year = get(UCAL_EXTENDED_YEAR);
  // ICU counts months from 0, so January comes out as 1 here. fromComponents subtracts it again.
  out.month = get(UCAL_MONTH) + 1;
  out.day = get(UCAL_DAY_OF_MONTH);
  out.hour = get(UCAL_HOUR_OF_DAY);
  out.minute = get(UCAL_MINUTE);
  out.second = get(UCAL_SECOND);
  out.millisecond = get(UCAL_MILLISECOND);
  out.weekday = get(UCAL_DAY_OF_WEEK);
  if (U_FAILURE(status)) return std::nullopt;
  return out;
}

std::optional<Date> fromComponents(const Components& f, std::string_view timeZone) {
  CalendarPtr c = calendar(timeZone, false);
  if (!c) return std::nullopt;
  if (f.month < 1 || f.month > 12) return std::nullopt;
  // A new calendar holds the current time. Without the clear, its leftover fields could mix with
  // the ones set below.
  ucal_clear(c.get());
  ucal_set(c.get(), UCAL_EXTENDED_YEAR, f.year);
  ucal_set(c.get(), UCAL_MONTH, f.month - 1);
  ucal_set(c.get(), UCAL_DAY_OF_MONTH, f.day);
  ucal_set(c.get(), UCAL_HOUR_OF_DAY, f.hour);
  ucal_set(c.get(), UCAL_MINUTE, f.minute);
  ucal_set(c.get(), UCAL_SECOND, f.second);
  ucal_set(c.get(), UCAL_MILLISECOND, f.millisecond);
  return millisOf(c.get());
}

std::optional<Date> startOfDay(Date date, std::string_view timeZone) {
  // The calendar is lenient, so where a clock change skips midnight the result moves to a time
  // that exists instead of failing.
  CalendarPtr c = calendarAt(date, timeZone);
  if (!c) return std::nullopt;
  ucal_set(c.get(), UCAL_HOUR_OF_DAY, 0);
  ucal_set(c.get(), UCAL_MINUTE, 0);
  ucal_set(c.get(), UCAL_SECOND, 0);
  ucal_set(c.get(), UCAL_MILLISECOND, 0);
  return millisOf(c.get());
}

std::optional<int> daysBetween(Date from, Date to, std::string_view timeZone) {
  CalendarPtr a = calendarAt(from, timeZone);
  CalendarPtr b = calendarAt(to, timeZone);
  if (!a || !b) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // ICU's Julian day counts local calendar days, so the difference ignores day length: noon to
  // noon over a 25-hour day is still 1.
  const int32_t da = ucal_get(a.get(), UCAL_JULIAN_DAY, &status);
  const int32_t db = ucal_get(b.get(), UCAL_JULIAN_DAY, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return db - da;
}

namespace {
// Moves a calendar field and not a number of seconds. Adding a day across a spring clock change
// advances the instant by 23 hours and keeps the local time. Negative amounts go back.
std::optional<Date> adding(Date date, UCalendarDateFields field, int amount, std::string_view timeZone) {
  CalendarPtr c = calendarAt(date, timeZone);
  if (!c) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  ucal_add(c.get(), field, amount, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return millisOf(c.get());
}
}  // namespace

std::optional<Date> addingDays(Date date, int days, std::string_view timeZone) {
  return adding(date, UCAL_DAY_OF_MONTH, days, timeZone);
}

std::optional<Date> addingMonths(Date date, int months, std::string_view timeZone) {
  return adding(date, UCAL_MONTH, months, timeZone);
}

std::optional<int> secondsFromGmt(Date date, std::string_view timeZone) {
  CalendarPtr c = calendarAt(date, timeZone);
  if (!c) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t zone = ucal_get(c.get(), UCAL_ZONE_OFFSET, &status);
  const int32_t dst = ucal_get(c.get(), UCAL_DST_OFFSET, &status);
  if (U_FAILURE(status)) return std::nullopt;
  // ICU gives both parts in milliseconds. New York in summer is -18000000 + 3600000, which yields
  // -14400 seconds.
  return (zone + dst) / 1000;
}

}  // namespace platform::date
