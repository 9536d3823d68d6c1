/*
 * Rewrites declared CSS values into one normal form and works out which transitions a change of
 * declarations starts. declaredValue() makes one pass from left to right, taking a string, url(),
 * separator, colour, number or word at each step and appending its normal form; white space is
 * only remembered until the next piece shows whether it is needed. startedTransitions() reads the
 * transition settings from the new declarations, then compares the old and new lists in both
 * directions. Nothing is kept between calls.
 */
#include "platform/web/engine/CssValues.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "platform/foundation/Text.h"

namespace platform::web::css {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A number at `i` (with its sign), if one starts there.
bool numberStarts(const std::string& s, std::size_t i) {
  // A sign or a dot alone is not a number: "-5", ".5" and "+.5" pass, while "-webkit-box" and "."
  // do not.
  std::size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  if (j < s.size() && isDigit(s[j])) return true;
  return j + 1 < s.size() && s[j] == '.' && isDigit(s[j + 1]);
}

// Six significant digits, with trailing zeros dropped by %g: 10.0 gives "10" and 1/3 gives
// "0.333333". A negative zero is written as "0".
std::string shortest(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  std::string out = buf;
  if (out == "-0") out = "0";
  return out;
}

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" as rgb()/rgba(); empty when it is none of them.
std::string hexColor(const std::string& digits) {
  std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return "";
  for (char c : digits)
    if (hexValue(c) < 0) return "";
  // Alpha starts at 255, so the forms without an alpha digit count as opaque.
  int parts[4] = {0, 0, 0, 255};
  std::size_t count = n == 3 || n == 6 ? 3 : 4;
  for (std::size_t k = 0; k < count; ++k) {
    // A short digit stands for itself doubled, and 17 * d equals 16 * d + d: "f" gives 15 * 17 =
    // 255, the same as "ff". So "#0008" has alpha 136, and 136 / 255 is written as 0.533333.
    if (n <= 4) parts[k] = hexValue(digits[k]) * 17;
    else parts[k] = hexValue(digits[2 * k]) * 16 + hexValue(digits[2 * k + 1]);
  }
  std::string rgb = std::to_string(parts[0]) + ", " + std::to_string(parts[1]) + ", " + std::to_string(parts[2]);
  if (parts[3] == 255) return "rgb(" + rgb + ")";
  return "rgba(" + rgb + ", " + shortest(parts[3] / 255.0) + ")";
}

}  // namespace

std::string declaredValue(const std::string& property, const std::string& value) {
  const std::string v = text::trim(value);
  std::string out;
  std::size_t i = 0;
  bool space = false;
  // Writes the one space owed for any run of white space before the piece, but none at the start,
  // after "(" or after the space that a comma brought.
  auto emit = [&](const std::string& piece) {
    if (space && !out.empty() && out.back() != '(' && out.back() != ' ') out += ' ';
    space = false;
    out += piece;
  };
  while (i < v.size()) {
    char c = v[i];
    if (isSpace(c)) {
      space = true;
      ++i;
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < v.size() && v[j] != c) j += v[j] == '\\' ? 2 : 1;
      // An escape at the very end, or a missing closing quote, can carry j past the text, so it is
      // held to the size.
      j = std::min(j + 1, v.size());
      emit(v.substr(i, j - i));
      i = j;
    } else if (text::hasPrefix(text::toLowerAscii(v.substr(i, 4)), "url(")) {
      // The whole url() is taken as one piece, so that digits, commas and "#" in an address are
      // not rewritten. Without a ")" it runs to the end of the value.
      std::size_t close = v.find(')', i);
      std::size_t j = close == std::string::npos ? v.size() : close + 1;
      emit(v.substr(i, j - i));
      i = j;
    } else if (c == ',') {
      out += ", ";
      // Drops the space seen before the comma, so "a , b" and "a,b" both become "a, b".
      space = false;
      ++i;
      while (i < v.size() && isSpace(v[i])) ++i;
    } else if (c == ')') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += ')';
      space = false;
      ++i;
    } else if (c == '#') {
      std::size_t j = i + 1;
      while (j < v.size() && isIdent(v[j])) ++j;
      std::string rgb = hexColor(v.substr(i + 1, j - i - 1));
      // Text after "#" that is not a colour, such as "#main", is kept as it was.
      emit(rgb.empty() ? v.substr(i, j - i) : rgb);
      i = j;
    } else if (numberStarts(v, i) && (out.empty() || !isIdent(out.back()) || space)) {
      // The branch condition leaves a sign right after a name or unit to the word branch: in
      // "1px+2px" the "+2px" is copied as a word, while in "1px +2px" it is read as a number and
      // becomes "2px". The unit is put in lower case, so "10.0PX" gives "10px".
      char* end = nullptr;
      double number = std::strtod(v.c_str() + i, &end);
      std::size_t j = static_cast<std::size_t>(end - v.c_str());
      std::size_t unitEnd = j;
      while (unitEnd < v.size() && (std::isalpha(static_cast<unsigned char>(v[unitEnd])) || v[unitEnd] == '%')) ++unitEnd;
      emit(shortest(number) + text::toLowerAscii(v.substr(j, unitEnd - j)));
      i = unitEnd;
    } else {
      std::size_t j = i;
      while (j < v.size() && !isSpace(v[j]) && v[j] != ',' && v[j] != ')' && v[j] != '"' && v[j] != '\'' &&
             !(j > i && v[j] == '(') && !(j > i && v[j] == '#'))
        ++j;
      // A function name keeps its "(" in the same piece, so what follows is read as its arguments
      // and no space is put after the bracket.
      if (j < v.size() && v[j] == '(') ++j;
      if (j == i) ++j;
      emit(v.substr(i, j - i));
      i = j;
    }
  }
  // rgba() with an opaque alpha is rgb().
  if (text::hasPrefix(out, "rgba(") && text::hasSuffix(out, ", 1)"))
    out = "rgb(" + out.substr(5, out.size() - 9) + ")";
  // A value that is one keyword is case-insensitive; font families keep their case.
  bool keyword = !out.empty() && out.find_first_of(" (,\"'") == std::string::npos && !isDigit(out[0]);
  if (keyword && property != "font-family" && property != "content") out = text::toLowerAscii(out);
  return out;
}

namespace {

// An empty result stands for "not declared", which the callers below rely on.
std::string valueOf(const Declarations& decls, const std::string& property) {
  for (const auto& [k, v] : decls)
    if (k == property) return v;
  return "";
}

// A transition longhand or shorthand, unprefixed or as older WebKit wrote it.
std::string transitionValue(const Declarations& decls, const std::string& property) {
  std::string v = valueOf(decls, property);
  return v.empty() ? valueOf(decls, "-webkit-" + property) : v;
}

// The comma-separated items of a list value.
std::vector<std::string> items(const std::string& list) {
  std::vector<std::string> out;
  for (auto& piece : text::split(list, ",")) out.push_back(text::trim(piece));
  return out;
}

// A time ("0.3s", "300ms") in milliseconds; -1 when it is none.
double milliseconds(const std::string& t) {
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // No digits were read, as for "ease". A number without a unit is refused too, so "0" also gives
  // -1.
  if (end == t.c_str()) return -1;
  std::string unit = text::toLowerAscii(text::trim(end));
  if (unit == "s") return v * 1000;
  if (unit == "ms") return v;
  return -1;
}

struct Transition {
  std::string property;
  double duration = 0;
  double delay = 0;
};

std::vector<Transition> transitionsOf(const Declarations& decls) {
  std::vector<Transition> out;
  std::vector<std::string> props = items(transitionValue(decls, "transition-property"));
  if (!transitionValue(decls, "transition-property").empty()) {
    std::vector<std::string> durations = items(transitionValue(decls, "transition-duration"));
    std::vector<std::string> delays = items(transitionValue(decls, "transition-delay"));
    for (std::size_t i = 0; i < props.size(); ++i) {
      Transition t{props[i]};
      // Shorter lists repeat: with three properties and durations "1s, 2s" the third property gets
      // 1000 ms again. The test for an empty list also keeps the remainder from dividing by zero.
      if (!durations.empty()) t.duration = milliseconds(durations[i % durations.size()]);
      if (!delays.empty()) t.delay = milliseconds(delays[i % delays.size()]);
      out.push_back(t);
    }
    return out;
  }
  // The shorthand: "property duration [timing] [delay]" per item; the first time is the duration.
  for (const auto& item : items(transitionValue(decls, "transition"))) {
    Transition t{"all"};
    // Counts the times seen in this item: "opacity 0.3s ease 100ms" gives a duration of 300 and a
    // delay of 100, "ease" is passed over, and "opacity" becomes the property.
    int times = 0;
    for (const auto& word : text::split(item, " ")) {
      if (word.empty()) continue;
      double ms = milliseconds(word);
      if (ms >= 0) (times++ == 0 ? t.duration : t.delay) = ms;
      else if (word.find('(') == std::string::npos && word != "linear" && word != "ease" && word != "ease-in" &&
               word != "ease-out" && word != "ease-in-out" && word != "step-start" && word != "step-end")
        t.property = word;
    }
    if (!item.empty()) out.push_back(t);
  }
  return out;
}

}  // namespace

// The settings come from `after` alone, so a change that also takes the transition away starts
// nothing.
std::vector<StartedTransition> startedTransitions(const Declarations& before, const Declarations& after) {
  std::vector<StartedTransition> out;
  auto transitions = transitionsOf(after);
  if (transitions.empty()) return out;
  for (const auto& [property, value] : after) {
    // A property missing from `before` compares as "" and so counts as changed. The transition
    // properties themselves never start one.
    if (property.find("transition") != std::string::npos || valueOf(before, property) == value) continue;
    for (const auto& t : transitions)
      if ((t.property == property || t.property == "all") && t.duration > 0) {
        out.push_back(StartedTransition{property, std::max(0.0, t.delay), t.duration});
        // One match is enough: with "all 1s, opacity 2s" a changed opacity is reported once, with
        // 1000 ms.
        break;
      }
  }
  // The loop above cannot see properties that were dropped, so this one looks for those no longer
  // declared.
  for (const auto& [property, value] : before) {
    if (property.find("transition") != std::string::npos || !valueOf(after, property).empty()) continue;
    for (const auto& t : transitions)
      if ((t.property == property || t.property == "all") && t.duration > 0) {
        out.push_back(StartedTransition{property, std::max(0.0, t.delay), t.duration});
        break;
      }
  }
  return out;
}

}  // namespace platform::web::css
