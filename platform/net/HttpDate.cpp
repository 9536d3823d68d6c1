/*
 * Reads an HTTP date by cutting the text into tokens and giving each token to the first part of
 * the date still missing that accepts it: time, day, month, then year. Words that fit none, such
 * as a weekday or "GMT", are passed over. The parts are then range-checked and turned into UTC
 * seconds.
 */
#include "platform/net/HttpDate.h"

#include <cctype>
#include <ctime>
#include <string>
#include <vector>

namespace platform::net::detail {
namespace {

// The colon and the digits are in none of these ranges, so "08:49:37" stays one token, while the
// hyphens of "06-Nov-94" split it into three.
bool isDelimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// Leading digits (between min and max of them), the rest of the token ignored.
bool leadingNumber(const std::string& token, std::size_t minDigits, std::size_t maxDigits, int& out) {
  std::size_t n = 0;
  while (n < token.size() && std::isdigit(static_cast<unsigned char>(token[n]))) ++n;
  // The lower bound keeps stoi from getting empty text, and the upper one, at most four digits
  // here, keeps it from overflowing. It also stops "1994" from being taken as a day.
  if (n < minDigits || n > maxDigits) return false;
  if (n < token.size() && std::isdigit(static_cast<unsigned char>(token[n]))) return false;
  out = std::stoi(token.substr(0, n));
  return true;
}

// Needs exactly three groups of one or two digits. Reading stops at the first other character, so
// "08:49:37Z" still gives 8, 49 and 37. The outputs are written only on success.
bool parseTime(const std::string& token, int& h, int& m, int& s) {
  std::vector<std::string> parts;
  std::string current;
  std::size_t i = 0;
  for (; i < token.size(); ++i) {
    char c = token[i];
    if (c == ':') {
      parts.push_back(current);
      current.clear();
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      current += c;
    } else {
      break;
    }
  }
  parts.push_back(current);
  if (parts.size() != 3) return false;
  for (const auto& p : parts)
    if (p.empty() || p.size() > 2) return false;
  h = std::stoi(parts[0]);
  m = std::stoi(parts[1]);
  s = std::stoi(parts[2]);
  return true;
}

}  // namespace

std::optional<double> parseHttpDate(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  for (char c : text) {
    if (isDelimiter(static_cast<unsigned char>(c))) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(current);

  bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
  int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
  static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  for (const auto& token : tokens) {
    // The time is tried before the day because "08:49:37" also starts with two digits and would
    // pass as day 8.
    if (!haveTime && parseTime(token, hour, minute, second)) {
      haveTime = true;
      continue;
    }
    if (!haveDay && leadingNumber(token, 1, 2, day)) {
      haveDay = true;
      continue;
    }
    if (!haveMonth && token.size() >= 3) {
      std::string prefix;
      for (int i = 0; i < 3; ++i) prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(token[i])));
      bool matched = false;
      for (int i = 0; i < 12; ++i) {
        if (prefix == months[i]) {
          month = i + 1;
          matched = true;
          break;
        }
      }
      if (matched) {
        haveMonth = true;
        continue;
      }
    }
    if (!haveYear && leadingNumber(token, 2, 4, year)) {
      haveYear = true;
      continue;
    }
  }
  if (!haveTime || !haveDay || !haveMonth || !haveYear) return std::nullopt;
  // Two-digit years turn at 70: 94 becomes 1994, 70 becomes 1970 and 69 becomes 2069. Three-digit
  // years stay as they are and fail the 1601 limit below.
  if (year >= 70 && year <= 99) year += 1900;
  if (year >= 0 && year <= 69) year += 2000;
  if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) return std::nullopt;

  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // timegm reads the fields as UTC, whatever the local time zone, and rewrites them in normal
  // form. 31 April comes back as 1 May, which the comparison after it detects.
  std::time_t t = timegm(&tm);
  // timegm normalises 31 February into March: refuse such dates.
  if (tm.tm_mday != day || tm.tm_mon != month - 1) return std::nullopt;
  return static_cast<double>(t);
}

}  // namespace platform::net::detail
