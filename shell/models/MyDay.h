#pragma once
// One day of the month and week picker. The numbers are absent until set.
// Main thread.
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

struct MyDay {
  std::optional<platform::Date> date;
  std::optional<long> day;    // of the month
  std::optional<long> month;
  std::optional<long> year;
  std::string week;  // the weekday's text
};
