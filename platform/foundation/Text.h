#pragma once
// Text helpers in the platform's terms. Texts are UTF-8 std::string; lengths and
// ranges that the platform counts in UTF-16 units are counted the same way here
// (a character outside the Basic Multilingual Plane counts 2).
//
// Invalid UTF-8: the strict conversions answer an empty optional; the functions
// that count or cut a text treat each invalid byte as one replacement character
// U+FFFD (one UTF-16 unit), so they never fail.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Types.h"

namespace platform::text {

// ---- UTF-8 and UTF-16 ----

bool isValidUtf8(std::string_view utf8);
// Empty optional when the input is not valid UTF-8 (overlong forms, surrogates
// and values past U+10FFFF are invalid).
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);
// Each invalid byte becomes U+FFFD.
std::u16string utf8ToUtf16Lossy(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);
// Empty optional when the input holds a lone surrogate.
std::optional<std::string> utf16ToUtf8Strict(std::u16string_view utf16);
// Invalid bytes replaced by U+FFFD; valid input comes back unchanged.
std::string sanitizeUtf8(std::string_view utf8);
// Appends one code point in UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// ---- lengths and ranges in UTF-16 units ----

std::size_t utf16Length(std::string_view utf8);
// The units [start, start + length), clamped to the text. A cut through a
// surrogate pair leaves U+FFFD for the half that was kept.
std::string utf16Substring(std::string_view utf8, std::size_t start, std::size_t length);
std::string utf16SubstringFrom(std::string_view utf8, std::size_t start);
std::string utf16SubstringTo(std::string_view utf8, std::size_t end);
// Location, in UTF-16 units, of the first occurrence of needle; empty optional
// when absent (and for an empty needle, as the platform answers "not found").
std::optional<std::size_t> utf16Find(std::string_view utf8, std::string_view needle);

// ---- comparisons (ASCII case folding) ----

std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool hasPrefixIgnoreCase(std::string_view text, std::string_view prefix);
bool hasSuffixIgnoreCase(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view needle);
bool containsIgnoreCase(std::string_view text, std::string_view needle);

// ---- trimming, splitting, replacing ----

// Removes white space and line breaks at both ends: ASCII tab, line feed,
// vertical tab, form feed, carriage return, space, and the Unicode separators
// (U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string trim(std::string_view text);
// The same without the line breaks (space, tab and the Unicode space separators).
std::string trimWhitespace(std::string_view text);
// Pieces between separators, empty pieces kept: split("a,,b", ",") is
// {"a", "", "b"}; split("", ",") is {""}; an empty separator gives {text}.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
// Every occurrence of from, left to right, not overlapping; an empty from changes nothing.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace platform::text

namespace platform {

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// One argument of formatObjC: a text, a number, a boolean, a JSON value or nil.
// Texts are held by reference; a FormatArg lives only for one formatObjC call.
class FormatArg {
 public:
  enum class Kind { Nil, Text, Signed, Unsigned, Double, Bool, JsonValue };

  FormatArg(std::nullptr_t) : kind_(Kind::Nil) {}
  FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
  FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
  FormatArg(const char* s) : kind_(s ? Kind::Text : Kind::Nil), text_(s ? std::string_view(s) : std::string_view()) {}
  FormatArg(const std::optional<std::string>& s)
      : kind_(s ? Kind::Text : Kind::Nil), text_(s ? std::string_view(*s) : std::string_view()) {}
  FormatArg(bool b) : kind_(Kind::Bool), signed_(b ? 1 : 0) {}
  FormatArg(char c) : kind_(Kind::Signed), signed_(c), narrow_(true) {}
  FormatArg(signed char v) : kind_(Kind::Signed), signed_(v), narrow_(true) {}
  FormatArg(unsigned char v) : kind_(Kind::Unsigned), unsigned_(v), narrow_(true) {}
  FormatArg(short v) : kind_(Kind::Signed), signed_(v), narrow_(true) {}
  FormatArg(unsigned short v) : kind_(Kind::Unsigned), unsigned_(v), narrow_(true) {}
  FormatArg(int v) : kind_(Kind::Signed), signed_(v), narrow_(true) {}
  FormatArg(unsigned v) : kind_(Kind::Unsigned), unsigned_(v), narrow_(true) {}
  FormatArg(long v) : kind_(Kind::Signed), signed_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::Unsigned), unsigned_(v) {}
  FormatArg(long long v) : kind_(Kind::Signed), signed_(v) {}
  FormatArg(unsigned long long v) : kind_(Kind::Unsigned), unsigned_(v) {}
  FormatArg(float v) : kind_(Kind::Double), double_(v), float_(true) {}
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  // A JSON value (held by reference): %@ gives its text form (see value::description).
  FormatArg(const Json& j) : kind_(Kind::JsonValue), json_(&j) {}
  // Other pointers would turn into booleans; they are refused at compile time.
  template <class T>
  FormatArg(const T*) = delete;

  Kind kind() const { return kind_; }
  std::string_view text() const { return text_; }
  long long asSigned() const;
  unsigned long long asUnsigned() const;
  double asDouble() const;
  // The %@ form: texts as they are, numbers in their shortest form, booleans
  // "1"/"0", JSON by its description, nil "(null)".
  std::string describe() const;
  // True for arguments of 32 bits or fewer: %u and %x show them in 32 bits.
  bool narrow() const { return narrow_; }

 private:
  Kind kind_;
  std::string_view text_;
  long long signed_ = 0;
  unsigned long long unsigned_ = 0;
  double double_ = 0;
  const Json* json_ = nullptr;
  bool narrow_ = false;
  bool float_ = false;
};

// Formats with the platform's format texts, type-safe: "%@" takes any argument,
// %d %i %ld %lld %u %x %X %o %c take integers, %f %e %g (with flags, width and
// precision such as %.2f or %05d) take numbers, %s takes a text, %% is a
// percent sign; "%1$@" picks arguments by position. Length modifiers (h, l,
// ll, q, z, t, j) are accepted and the argument is shown at its own width. An
// argument of another kind is converted as value::intValue / doubleValue would
// (a text "12" for %d gives 12). A missing argument gives "(null)" for %@ and
// nothing for other conversions; extra arguments are ignored; an unknown
// conversion is copied as written.
std::string formatArgs(std::string_view fmt, const FormatArg* args, std::size_t count);

template <class... Args>
std::string formatObjC(std::string_view fmt, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return formatArgs(fmt, nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return formatArgs(fmt, list, sizeof...(Args));
  }
}

}  // namespace platform
