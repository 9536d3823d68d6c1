#include "platform/foundation/Date.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "testing/support/PlatformTest.h"

namespace platform::date {
namespace {

// 2026-01-15 10:30:00.123 in Asia/Shanghai (02:30:00.123 UTC), a Thursday.
constexpr Date kInstant = 1768444200.123;
constexpr const char* kShanghai = "Asia/Shanghai";

class DateTest : public platform::testing::PlatformTest {};

TEST_F(DateTest, FormatsPatternsInAZone) {
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd", "2026-01-15"},
      {"yyyy-MM-dd HH:mm:ss", "2026-01-15 10:30:00"},
      {"yyyyMMddHHmmss", "20260115103000"},
      {"y-M-d HH:mm:ss", "2026-1-15 10:30:00"},
      {"YYYY-MM-dd hh:mm:ss:SSS", "2026-01-15 10:30:00:123"},
      {"hh:mm a", "10:30 AM"},
      {"EEE", "Thu"},
      {"MM月dd日", "01月15日"},
      {"'at' HH 'o''clock'", "at 10 o'clock"},
      {"Z", "+0800"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(format(kInstant, pattern, kShanghai), expected) << pattern;
  EXPECT_EQ(format(kInstant, "yyyy-MM-dd HH:mm:ss", "UTC"), "2026-01-15 02:30:00");
  EXPECT_EQ(format(kInstant, "HH:mm", "GMT+8"), "10:30");
  EXPECT_EQ(format(kInstant + 4.5 * 3600, "hh a", kShanghai, "zh_CN"), "03 下午");
  EXPECT_EQ(format(kInstant, "EEE", kShanghai, "zh_CN"), "周四");
}

TEST_F(DateTest, WeekYearDiffersAtTheTurnOfTheYear) {
  // 2025-12-31 12:00 in Shanghai lies in the first week of 2026.
  const Date newYearsEve = 1767153600;
  EXPECT_EQ(format(newYearsEve, "yyyy-MM-dd", kShanghai), "2025-12-31");
  EXPECT_EQ(format(newYearsEve, "YYYY-MM-dd", kShanghai), "2026-12-31");
}

TEST_F(DateTest, DefaultZoneIsTheDevicesZone) {
  EXPECT_EQ(format(kInstant, "HH"), "10");
  clock::setDeviceTimeZone("America/New_York");
  EXPECT_EQ(format(kInstant, "HH"), "21");
  EXPECT_EQ(parse("2026-01-14 21:30:00", "yyyy-MM-dd HH:mm:ss"), std::floor(kInstant));
}

TEST_F(DateTest, BadZonePatternOrDateGivesEmptyResults) {
  EXPECT_EQ(format(kInstant, "yyyy", "Mars/Olympus"), "");
  EXPECT_EQ(parse("2026", "yyyy", "Mars/Olympus"), std::nullopt);
  EXPECT_EQ(format(kInstant, ""), "");
  EXPECT_EQ(format(std::numeric_limits<double>::quiet_NaN(), "yyyy"), "");
  EXPECT_FALSE(isKnownTimeZone("Mars/Olympus"));
  EXPECT_TRUE(isKnownTimeZone("GMT+08:00"));
  EXPECT_EQ(components(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST_F(DateTest, ParsesStrictly) {
  const Date whole = std::floor(kInstant);
  const Date midnight = 1768406400;  // 2026-01-15 00:00 in Shanghai
  const std::pair<std::pair<const char*, const char*>, std::optional<Date>> cases[] = {
      {{"2026-01-15 10:30:00", "yyyy-MM-dd HH:mm:ss"}, whole},
      {{"20260115103000", "yyyyMMddHHmmss"}, whole},
      {{"2026-1-15 10:30:00", "y-M-d HH:mm:ss"}, whole},
      {{"2026-01-15", "yyyy-MM-dd"}, midnight},
      {{"01月15日2026", "MM月dd日yyyy"}, midnight},
      {{"2026-13-01", "yyyy-MM-dd"}, std::nullopt},
      {{"20261315103000", "yyyyMMddHHmmss"}, std::nullopt},
      {{"2026-02-30", "yyyy-MM-dd"}, std::nullopt},
      {{"2026-01-15 25:00:00", "yyyy-MM-dd HH:mm:ss"}, std::nullopt},
      {{"2026-01-15x", "yyyy-MM-dd"}, std::nullopt},
      {{"2026-01-15 10:30:00", "yyyy-MM-dd"}, std::nullopt},
      {{"2026/01/15", "yyyy-MM-dd"}, std::nullopt},
      {{"", "yyyy-MM-dd"}, std::nullopt},
      {{"abc", "yyyy-MM-dd"}, std::nullopt},
      {{"2026-01-15\xff", "yyyy-MM-dd"}, std::nullopt},
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(parse(in.first, in.second, kShanghai), expected) << in.first;
  EXPECT_EQ(parse("2026-01-15 02:30:00", "yyyy-MM-dd HH:mm:ss", "UTC"), whole);
  EXPECT_EQ(parse(format(kInstant, "yyyy-MM-dd HH:mm:ss.SSS", kShanghai), "yyyy-MM-dd HH:mm:ss.SSS", kShanghai),
            kInstant);
}

TEST_F(DateTest, CalendarComponents) {
  const Components shanghai{2026, 1, 15, 10, 30, 0, 123, 5};
  EXPECT_EQ(components(kInstant, kShanghai), shanghai);
  EXPECT_EQ(components(kInstant, "UTC")->hour, 2);
  EXPECT_EQ(fromComponents(shanghai, kShanghai), kInstant);
  EXPECT_EQ(fromComponents({2026, 13, 1}, kShanghai), std::nullopt);
  EXPECT_EQ(fromComponents({2026, 4, 31}, kShanghai), std::nullopt);
  EXPECT_EQ(fromComponents({2026, 1, 1, 0, 60}, kShanghai), std::nullopt);
  EXPECT_EQ(fromComponents({2024, 2, 29}, "UTC"), 1709164800);
}

TEST_F(DateTest, DaysAndMonths) {
  EXPECT_EQ(startOfDay(kInstant, kShanghai), 1768406400);
  EXPECT_EQ(startOfDay(kInstant, "UTC"), 1768435200);
  // 23:59 to 00:01 of the next day in Shanghai is 15:59 to 16:01 of one day in UTC.
  const Date lateEvening = 1768406400 + 86400 - 60;
  EXPECT_EQ(daysBetween(lateEvening, lateEvening + 120, kShanghai), 1);
  EXPECT_EQ(daysBetween(lateEvening + 120, lateEvening, kShanghai), -1);
  EXPECT_EQ(daysBetween(lateEvening, lateEvening + 120, "UTC"), 0);
  const Date jan31 = *parse("2026-01-31 08:00", "yyyy-MM-dd HH:mm", kShanghai);
  EXPECT_EQ(format(*addingMonths(jan31, 1, kShanghai), "yyyy-MM-dd HH:mm", kShanghai), "2026-02-28 08:00");
  EXPECT_EQ(format(*addingMonths(jan31, -2, kShanghai), "yyyy-MM-dd", kShanghai), "2025-11-30");
  EXPECT_EQ(format(*addingDays(jan31, 1, kShanghai), "yyyy-MM-dd", kShanghai), "2026-02-01");
}

TEST_F(DateTest, OffsetsAndDescription) {
  EXPECT_EQ(secondsFromGmt(kInstant, kShanghai), 28800);
  EXPECT_EQ(secondsFromGmt(kInstant, "America/New_York"), -18000);
  EXPECT_EQ(secondsFromGmt(kInstant + 180 * 86400, "America/New_York"), -14400);  // summer time
  EXPECT_EQ(description(1768444200), "2026-01-15 02:30:00 +0000");
}

TEST_F(DateTest, DefaultLocaleIsASetting) {
  EXPECT_EQ(defaultLocale(), "en_US_POSIX");
  setDefaultLocale("zh_CN");
  EXPECT_EQ(format(kInstant, "EEE", kShanghai), "周四");
}

TEST_F(DateTest, DefaultLocaleStartsAgainInEachTest) { EXPECT_EQ(format(kInstant, "EEE", kShanghai), "Thu"); }

}  // namespace
}  // namespace platform::date
