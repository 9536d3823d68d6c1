#pragma once
// Values of JSON-shaped data (platform::Json) in the platform's terms: the
// number conversions of texts and numbers, the text form of a value, JSON
// reading and writing that never throws, and readers of dictionary entries that
// answer a default for a missing entry or one of the wrong type.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Types.h"

namespace platform::value {

// ---- number conversions ----
// Texts: white space, an optional sign and the leading decimal number ("12abc"
// is 12, " -3.9" is -3 for the integer forms, "abc" is 0). intValue of a text
// saturates at the 32-bit limits, integerValue at the 64-bit limits.
// Numbers: integers as they are (intValue keeps the low 32 bits, as the
// platform's number does), floating values truncated toward zero (saturating).
// Booleans are 1 and 0; null, arrays and objects are 0.
int intValue(std::string_view text);
std::int64_t integerValue(std::string_view text);
double doubleValue(std::string_view text);
// True for a text whose first character after white space, an optional sign
// and leading zeros is "Y", "y", "T", "t" or a digit 1-9 ("YES", "true", "1",
// "007"); false otherwise ("NO", "0", "", "x").
bool boolValue(std::string_view text);

// Texts held in std::string or as literals pick the text forms.
inline int intValue(const std::string& text) { return intValue(std::string_view(text)); }
inline int intValue(const char* text) { return intValue(std::string_view(text ? text : "")); }
inline std::int64_t integerValue(const std::string& text) { return integerValue(std::string_view(text)); }
inline std::int64_t integerValue(const char* text) { return integerValue(std::string_view(text ? text : "")); }
inline double doubleValue(const std::string& text) { return doubleValue(std::string_view(text)); }
inline double doubleValue(const char* text) { return doubleValue(std::string_view(text ? text : "")); }
inline bool boolValue(const std::string& text) { return boolValue(std::string_view(text)); }
inline bool boolValue(const char* text) { return boolValue(std::string_view(text ? text : "")); }

int intValue(const Json& value);
std::int64_t integerValue(const Json& value);
double doubleValue(const Json& value);
// Numbers: non-zero; booleans as they are; texts as boolValue(text); else false.
bool boolValue(const Json& value);

// ---- text forms ----
// The shortest text that reads back as the same double: "1", "1.5", "0.1",
// "-0.25", "1e+21", "1e-07"; integral values below 1e17 are written without
// exponent.
std::string numberText(double number);
// The text form of a scalar: texts as they are, numbers in their shortest form,
// booleans "1" and "0", null "". Arrays and objects give their description.
std::string stringValue(const Json& value);
// The platform's description ("%@") of any value: scalars as stringValue, null
// as "<null>", arrays as "(\n    1,\n    2\n)" and objects as
// "{\n    key = value;\n}" with keys sorted, texts quoted inside collections
// when they hold anything but letters, digits, "_", "." and "$" (and non-ASCII
// characters written as \Uxxxx).
std::string description(const Json& value);

// ---- JSON text ----
// The deepest nesting of arrays and objects parseJson accepts: writing,
// copying or describing a deeper value would recurse past what a stack holds.
inline constexpr int kMaxJsonDepth = 512;
// Whether no array or object in the JSON text is nested deeper than `limit`
// (a text that is not JSON may pass; the parser refuses it).
bool nestingWithin(std::string_view text, int limit);
// Whether no array or object in the value is nested deeper than `limit`;
// walks the value without recursion.
bool valueNestingWithin(const Json& value, int limit);
// Parses any JSON text (top-level scalars allowed). Malformed input, trailing
// garbage, invalid UTF-8 inside texts or nesting deeper than kMaxJsonDepth
// give an empty optional (the depth with a log line naming the limit);
// nothing throws. The one parse of every document from outside the process
// (server replies, pages' messages, stored files).
std::optional<Json> parseJson(std::string_view text);
inline std::optional<Json> parseJson(const Data& bytes) {
  return parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
// The same, with null for malformed input.
Json parseJsonOrNull(std::string_view text);
// Parses and answers the value only when it is an object (an array for
// parseJsonArray); empty optional otherwise.
std::optional<Json> parseJsonObject(std::string_view text);
std::optional<Json> parseJsonArray(std::string_view text);

struct JsonWriteOptions {
  // Write "/" as "\/" as the platform's JSON writer does.
  bool escapeSlash = false;
  // Two-space indented, one entry per line, " : " between key and value.
  bool pretty = false;
};
// Compact UTF-8 JSON text: non-ASCII characters unescaped, control characters
// as \n \r \t \b \f or \u00XX, keys in insertion order, numbers in their
// shortest form (1.0 is written "1"). Invalid UTF-8 inside texts is written
// as U+FFFD; a non-finite number (which JSON cannot hold) is written as null.
std::string toJsonString(const Json& value, JsonWriteOptions options = {});

// ---- readers of object entries; never throw ----
// Each answers the default when `object` is not an object, the key is missing,
// or the entry is of the wrong type.
std::string getString(const Json& object, std::string_view key, std::string_view fallback = "");
// A text, or a number or boolean in its text form; the default otherwise.
std::string getText(const Json& object, std::string_view key, std::string_view fallback = "");
// A number, a boolean or a text, converted as doubleValue / integerValue /
// intValue do (so the text "12" gives 12 and "abc" 0); the default for a
// missing entry, null, an array or an object.
double getNumber(const Json& object, std::string_view key, double fallback = 0);
std::int64_t getInteger(const Json& object, std::string_view key, std::int64_t fallback = 0);
int getInt(const Json& object, std::string_view key, int fallback = 0);
// Booleans, numbers and texts (as boolValue); the default otherwise.
bool getBool(const Json& object, std::string_view key, bool fallback = false);
// An object (an array for getArray); the default (empty object / empty array) otherwise.
Json getObject(const Json& object, std::string_view key);
Json getArray(const Json& object, std::string_view key);
// Whether the object has the key (with any value, null included).
bool has(const Json& object, std::string_view key);
// The entry or nullptr; never inserts.
const Json* find(const Json& object, std::string_view key);
// The array element or nullptr.
const Json* at(const Json& array, std::size_t index);

}  // namespace platform::value
