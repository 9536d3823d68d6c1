/*
 * Converts between texts, numbers and JSON values, and reads and writes JSON. Each conversion has
 * a text form that scans characters and a Json form that switches on the stored type and hands
 * strings to the text form. Output takes one of two recursive routes, writeJson for JSON text and
 * describe for the readable form, and both write floating values through numberText. Parsing goes
 * through parseJson, which checks the nesting of the raw text first. The get readers look an entry
 * up with find before they convert or copy it. No state is kept between calls.
 */
#include "platform/foundation/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace platform::value {
namespace {

// A fixed ASCII set, so the answer does not depend on the C locale as std::isspace would.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Answers t.size() for an empty or blank text, so callers must test the index before they read a
// character.
std::size_t skipSpace(std::string_view t, std::size_t i) {
  while (i < t.size() && isSpace(t[i])) ++i;
  return i;
}

// The leading integer of a text, saturated to [lo, hi].
std::int64_t leadingInteger(std::string_view t, std::int64_t lo, std::int64_t hi) {
  std::size_t i = skipSpace(t, 0);
  bool negative = false;
  // At most one sign is consumed: "--5" stops at the second sign, finds no digits and gives 0.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // Accumulate as a negative number so that the lowest value fits.
  std::int64_t v = 0;
  bool saturated = false;
  for (; i < t.size() && isDigit(t[i]); ++i) {
    const int d = t[i] - '0';
    if (!saturated) {
      // Tests before multiplying, because signed overflow is undefined. With v at
      // -922337203685477580, a next digit 8 still fits and gives the 64-bit minimum exactly, while
      // 9 saturates.
      if (v < (std::numeric_limits<std::int64_t>::min() + d) / 10) saturated = true;
      else v = v * 10 - d;
    }
  }
  if (saturated) return negative ? lo : hi;
  if (negative) return std::max(v, lo);
  // v is zero or negative here, so the upper limit is compared in negated form. This also catches
  // the 64-bit minimum, whose negation would overflow. With 32-bit limits "3000000000" leaves v at
  // -3000000000, which is below -2147483647, and the answer is 2147483647.
  if (v < -hi) return hi;
  return -v;
}

// Truncates toward zero inside the range of T and clamps outside it, since casting an out-of-range
// double to an integer is undefined. NaN gives 0. For int, -3.9 becomes -3 and 3e9 becomes
// 2147483647.
template <class T>
T saturate(double d) {
  if (std::isnan(d)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  // The 64-bit maximum is not representable as a double and rounds up to 2^63. The comparison
  // below must therefore be >=, or a d of exactly 2^63 would reach the cast.
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  if (d <= lo) return std::numeric_limits<T>::min();
  if (d >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(d);
}

void appendHex4(std::string& out, unsigned v, bool upper) {
  char buf[8];
  // The mask keeps the result at four digits, so with its terminator it fits the buffer.
  std::snprintf(buf, sizeof buf, upper ? "%04X" : "%04x", v & 0xFFFF);
  out += buf;
}

void writeJsonString(std::string& out, std::string_view s, bool escapeSlash) {
  const std::string clean = text::sanitizeUtf8(s);
  out += '"';
  for (const char ch : clean) {
    // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass the c
    // < 0x20 test; as unsigned they fall through and are copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '/':
        out += escapeSlash ? "\\/" : "/";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          out += "\\u";
          appendHex4(out, c, false);
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// Appends v to out and recurses once per nesting level; level sets the indentation in pretty mode.
// There {"a":[1]} puts "a" after two spaces, 1 after four, and the closing bracket after two.
void writeJson(std::string& out, const Json& v, const JsonWriteOptions& o, int level) {
  const auto newline = [&](int lvl) {
    if (!o.pretty) return;
    out += '\n';
    out.append(static_cast<std::size_t>(lvl) * 2, ' ');
  };
  switch (v.type()) {
    // Kinds with no JSON text of their own are written as null, so the output stays parseable.
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary:
      out += "null";
      break;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      break;
    case Json::value_t::number_integer:
      out += std::to_string(v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      out += std::to_string(v.get<std::uint64_t>());
      break;
    case Json::value_t::number_float: {
      const double d = v.get<double>();
      // numberText would give "nan" or "inf", which are not JSON. A whole number such as 2.0 is
      // written "2" and so reads back as an integer type.
      out += std::isfinite(d) ? numberText(d) : "null";
      break;
    }
    case Json::value_t::string:
      writeJsonString(out, v.get_ref<const std::string&>(), o.escapeSlash);
      break;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        newline(level + 1);
        writeJson(out, e, o, level + 1);
      }
      // first is still true when the array was empty, which keeps "[]" on one line even in pretty
      // mode.
      if (!first) newline(level);
      out += ']';
      break;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        newline(level + 1);
        writeJsonString(out, it.key(), o.escapeSlash);
        out += o.pretty ? " : " : ":";
        writeJson(out, it.value(), o, level + 1);
      }
      if (!first) newline(level);
      out += '}';
      break;
    }
  }
}

// A text inside a collection's description: bare when it holds only letters,
// digits, "_", "." and "$", else quoted with escapes.
std::string describeText(const std::string& s) {
  // all_of holds for an empty range, so the empty text needs its own test to come out as "" in
  // quotes.
  const bool bare = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '.' || c == '$';
  });
  if (bare) return s;
  std::string out = "\"";
  // Works on UTF-16 units, so a character beyond U+FFFF gives two escapes, one per surrogate:
  // U+1F600 becomes \Ud83d\Ude00.
  for (const char16_t u : text::utf8ToUtf16Lossy(s)) {
    if (u == '"') out += "\\\"";
    else if (u == '\\') out += "\\\\";
    else if (u == '\n') out += "\\n";
    else if (u == '\r') out += "\\r";
    else if (u == '\t') out += "\\t";
    else if (u >= 0x80) {
      out += "\\U";
      appendHex4(out, u, false);
    } else {
      out += static_cast<char>(u);
    }
  }
  out += '"';
  return out;
}

std::string indent(int level) { return std::string(static_cast<std::size_t>(level) * 4, ' '); }

// Builds the readable form. A collection puts its own indentation before its opening bracket, and
// the caller has already indented the entry, so in [[1]] the inner "(" stands after eight spaces
// and its ")" after four. Array entries are separated by commas, while object entries each end in
// a semicolon.
std::string describe(const Json& v, int level) {
  if (v.is_array()) {
    if (v.empty()) return indent(level) + "(\n" + indent(level) + ")";
    std::string out = indent(level) + "(\n";
    bool first = true;
    for (const auto& e : v) {
      if (!first) out += ",\n";
      first = false;
      out += indent(level + 1) + describe(e, level + 1);
    }
    return out + "\n" + indent(level) + ")";
  }
  if (v.is_object()) {
    std::vector<std::pair<std::string, const Json*>> entries;
    // Holds pointers to the values, not copies; v outlives the list.
    for (auto it = v.begin(); it != v.end(); ++it) entries.emplace_back(it.key(), &it.value());
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = indent(level) + "{\n";
    for (const auto& [key, value] : entries)
      out += indent(level + 1) + describeText(key) + " = " + describe(*value, level + 1) + ";\n";
    return out + indent(level) + "}";
  }
  // Level 0 means the scalar is the whole description and stays bare; inside a collection the same
  // null or text may need quotes.
  if (v.is_null()) return level > 0 ? "\"<null>\"" : "<null>";
  if (v.is_string()) return level > 0 ? describeText(v.get_ref<const std::string&>()) : v.get<std::string>();
  // Only booleans, numbers and other non-collection kinds get here, so stringValue does not call
  // back into describe.
  return stringValue(v);
}

}  // namespace

int intValue(std::string_view text) {
  return static_cast<int>(leadingInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t integerValue(std::string_view text) {
  return leadingInteger(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

// Finds the longest decimal prefix by hand, then lets std::from_chars convert it, which ignores
// the locale. Words such as "inf" have no digits and give 0, and "0x1A" stops after its first 0.
double doubleValue(std::string_view t) {
  std::size_t i = skipSpace(t, 0);
  const std::size_t begin = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  // Digits on either side of the point count, so "5." and ".5" are accepted and "." is not. Past
  // this check number is not empty, which makes reading number[0] valid.
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    // The exponent is looked at with a separate index and taken only when a digit follows, so
    // "2em" and "2e+" both give 2.
    std::size_t k = i + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    if (k < t.size() && isDigit(t[k])) {
      while (k < t.size() && isDigit(t[k])) ++k;
      i = k;
    }
  }
  std::string number(t.substr(begin, i - begin));
  bool negative = false;
  // std::from_chars does not accept a leading "+", so the sign is cut off here and applied to the
  // result at the end. "-0" therefore gives negative zero.
  if (number[0] == '+' || number[0] == '-') {
    negative = number[0] == '-';
    number.erase(0, 1);
  }
  double d = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), d);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero.
    const bool tiny = number.find_first_of("eE") != std::string::npos &&
                      number[number.find_first_of("eE") + 1] == '-';
    d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (result.ec != std::errc()) {
    return 0;
  }
  return negative ? -d : d;
}

// Looks at one character after the zeros, without converting the number: "0012" is true because of
// the 1, and "0.5" is false because a point follows the zero.
bool boolValue(std::string_view t) {
  std::size_t i = skipSpace(t, 0);
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && t[i] == '0') ++i;
  if (i >= t.size()) return false;
  const char c = t[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// Integers and floating values leave the range differently: the integer 3000000000 keeps its low
// 32 bits and gives -1294967296, while the floating value 3e9 clamps to 2147483647.
int intValue(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      return static_cast<int>(static_cast<std::int32_t>(v.get<std::int64_t>()));
    case Json::value_t::number_unsigned:
      return static_cast<int>(static_cast<std::int32_t>(v.get<std::uint64_t>()));
    case Json::value_t::number_float:
      return saturate<int>(v.get<double>());
    case Json::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    case Json::value_t::string:
      return intValue(v.get_ref<const std::string&>());
    default:
      return 0;
  }
}

std::int64_t integerValue(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      return v.get<std::int64_t>();
    case Json::value_t::number_unsigned:
      // Values above the signed maximum wrap: 18446744073709551615 gives -1.
      return static_cast<std::int64_t>(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return saturate<std::int64_t>(v.get<double>());
    case Json::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    case Json::value_t::string:
      return integerValue(v.get_ref<const std::string&>());
    default:
      return 0;
  }
}

double doubleValue(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      return static_cast<double>(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return static_cast<double>(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return v.get<double>();
    case Json::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    case Json::value_t::string:
      return doubleValue(v.get_ref<const std::string&>());
    default:
      return 0;
  }
}

bool boolValue(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      return v.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return v.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      // Compared without truncating, so 0.5 is true although integerValue gives 0 for it. NaN is
      // unequal to 0 and is true as well.
      return v.get<double>() != 0;
    case Json::value_t::boolean:
      return v.get<bool>();
    case Json::value_t::string:
      return boolValue(v.get_ref<const std::string&>());
    default:
      return false;
  }
}

// std::to_chars without a precision writes the fewest digits that read back as the same double.
// The magnitude picks the notation: 0.0001 stays "0.0001", 0.00001 becomes "1e-05" and 1e17
// becomes "1e+17". The sign of negative zero is kept as "-0".
std::string numberText(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  char buf[64];
  const double a = std::fabs(d);
  const bool fixed = a == 0 || (a >= 1e-4 && a < 1e17);
  const auto r = std::to_chars(buf, buf + sizeof buf, d, fixed ? std::chars_format::fixed : std::chars_format::scientific);
  if (r.ec != std::errc()) return std::string();
  std::string out(buf, r.ptr);
  if (!fixed) {
    // Two exponent digits at least, as C's %g writes: "1e+21", "1e-07".
    const std::size_t e = out.find('e');
    if (e != std::string::npos) {
      std::string mant = out.substr(0, e);
      char sign = out[e + 1];
      std::string exp = out.substr(e + 1);
      if (sign == '+' || sign == '-') exp.erase(0, 1);
      else sign = '+';
      if (exp.size() < 2) exp.insert(0, 2 - exp.size(), '0');
      out = mant + "e" + sign + exp;
    }
  }
  return out;
}

// Collections go to description, which comes back here for the numbers and booleans they hold.
std::string stringValue(const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      return v.get<std::string>();
    case Json::value_t::number_integer:
      return std::to_string(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(v.get<std::uint64_t>());
    case Json::value_t::number_float:
      return numberText(v.get<double>());
    case Json::value_t::boolean:
      return v.get<bool>() ? "1" : "0";
    case Json::value_t::array:
    case Json::value_t::object:
      return description(v);
    default:
      return std::string();
  }
}

std::string description(const Json& v) { return describe(v, 0); }

// Counts open brackets in one pass without parsing. With limit 2, "[[1]]" passes and "[[[1]]]" is
// refused at its third bracket. Brackets inside strings do not count, hence the tracking of
// quotes.
bool nestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

bool valueNestingWithin(const Json& value, int limit) {
  // Pairs a value with the number of collections around it. A scalar at the top passes with any
  // limit, even 0.
  std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    // Copies the pair, because pop_back destroys the element it came from.
    auto [v, depth] = pending.back();
    pending.pop_back();
    if (!v->is_structured()) continue;
    if (depth + 1 > limit) return false;
    for (const Json& child : *v) {
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
  }
  return true;
}

std::optional<Json> parseJson(std::string_view text) {
  // Runs before any value is built, so an overly deep text costs one scan and no allocation for
  // its contents.
  if (!nestingWithin(text, kMaxJsonDepth)) {
    APP_LOG_WARNING("json", "JSON text refused: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  try {
    // With exceptions turned off, the parser reports malformed text as a discarded value, which is
    // turned into an empty optional below.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
  } catch (...) {
    // Allocation failure; the parser itself is asked not to throw.
    return std::nullopt;
  }
}

// The valid text "null" and malformed input give the same answer; use parseJson where the
// difference matters.
Json parseJsonOrNull(std::string_view text) {
  auto parsed = parseJson(text);
  return parsed ? std::move(*parsed) : Json();
}

std::optional<Json> parseJsonObject(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

std::optional<Json> parseJsonArray(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  return parsed;
}

std::string toJsonString(const Json& value, JsonWriteOptions options) {
  std::string out;
  writeJson(out, value, options, 0);
  return out;
}

// The pointer refers into object itself, so it lasts no longer than that object and may dangle
// once entries are added or removed.
const Json* find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

const Json* at(const Json& array, std::size_t index) {
  if (!array.is_array() || index >= array.size()) return nullptr;
  return &array[index];
}

bool has(const Json& object, std::string_view key) { return find(object, key) != nullptr; }

std::string getString(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* v = find(object, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

std::string getText(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* v = find(object, key);
  // Null is left out on purpose: stringValue would turn it into an empty text and the fallback
  // would be lost.
  if (v && (v->is_string() || v->is_number() || v->is_boolean())) return stringValue(*v);
  return std::string(fallback);
}

namespace {
// Decides between conversion and fallback for the number and boolean readers. An entry that exists
// but is null gives nullptr here, so the caller's fallback applies, not the 0 or false of the
// conversions.
const Json* scalar(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v && (v->is_string() || v->is_number() || v->is_boolean()) ? v : nullptr;
}
}  // namespace

double getNumber(const Json& object, std::string_view key, double fallback) {
  const Json* v = scalar(object, key);
  return v ? doubleValue(*v) : fallback;
}

std::int64_t getInteger(const Json& object, std::string_view key, std::int64_t fallback) {
  const Json* v = scalar(object, key);
  return v ? integerValue(*v) : fallback;
}

int getInt(const Json& object, std::string_view key, int fallback) {
  const Json* v = scalar(object, key);
  return v ? intValue(*v) : fallback;
}

bool getBool(const Json& object, std::string_view key, bool fallback) {
  const Json* v = scalar(object, key);
  return v ? boolValue(*v) : fallback;
}

// Returns a copy of the entry, so changing the result leaves the source untouched. Use find to
// read a large entry without copying it.
Json getObject(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v && v->is_object() ? *v : Json::object();
}

Json getArray(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v && v->is_array() ? *v : Json::array();
}

}  // namespace platform::value
