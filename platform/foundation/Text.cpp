/*
 * Converts between UTF-8 and UTF-16, searches and edits UTF-8 text, and formats printf-style
 * strings. The Unicode functions rest on two walkers, one per encoding, which mark malformed input
 * with kInvalid; each caller then either fails or puts U+FFFD in its place. Offsets and lengths in
 * the utf16 functions count UTF-16 units although the text itself is UTF-8. formatArgs() parses
 * the format itself, reads typed arguments through FormatArg's conversions, and hands only single
 * numeric conversions to snprintf.
 */
#include "platform/foundation/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "platform/foundation/Value.h"

namespace platform::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Lies above U+10FFFF, so it can't collide with a decoded character, not even with a genuine
// U+FFFD in the text.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one code point at i and moves i past it. An invalid sequence gives
// kInvalid and moves past exactly one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  // The cast matters: where char is signed, bytes from 0x80 up would be negative and fail the
  // range tests below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t need = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. In the same
  // way the last range stops at 0xF4, since higher lead bytes would pass U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    ++i;
    return kInvalid;
  }
  // The sequence takes need + 1 bytes, so exactly need bytes left is still too few. This check
  // must come before the loop, which reads ahead without testing the end.
  if (s.size() - i <= need) {
    ++i;
    return kInvalid;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      // Moves one byte only, so a good character right after a broken lead byte is still found: C3
      // 41 gives kInvalid and then "A".
      ++i;
      return kInvalid;
    }
    // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC, the
    // euro sign.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Well-formed bits can still be invalid: E0 80 80 decodes to 0, below the three-byte minimum of
  // 0x800, and ED A0 80 decodes to the surrogate 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kInvalid;
  }
  i += need + 1;
  return cp;
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // What remains is a 20-bit number, split into two halves of ten bits. U+1F600 leaves 0xF600,
    // which gives D83D DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// kInvalid is numerically above 0x10000 but counts as one unit, the size of the U+FFFD that
// replaces it. Lengths therefore agree with what utf8ToUtf16Lossy() produces.
std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 && cp != kInvalid ? 2 : 1; }

// Walks the UTF-16 units of a text, giving each unit's code point, its units
// and its byte range.
template <class F>
void forEachCodePoint(std::string_view s, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t begin = i;
    const char32_t cp = decodeUtf8(s, i);
    // The visitor returns false to stop early. The separate flag lets it tell a malformed byte
    // from a real U+FFFD, which the code point alone no longer shows.
    if (!f(cp == kInvalid ? kReplacement : cp, cp == kInvalid, begin, i)) return;
  }
}

bool isWhitespaceOrNewline(char32_t cp, bool newlines) {
  switch (cp) {
    case 0x09:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
      // With newlines false, line breaks count as ordinary text, so trimWhitespace() stops at them
      // while trim() removes them.
      return newlines;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string trimWith(std::string_view text, bool newlines) {
  // Start at the end and end at zero mean that nothing has been kept yet. If the text is empty or
  // all whitespace they stay that way, and the test after the walk returns an empty string.
  std::size_t start = text.size();
  std::size_t end = 0;
  forEachCodePoint(text, [&](char32_t cp, bool, std::size_t begin, std::size_t after) {
    if (!isWhitespaceOrNewline(cp, newlines)) {
      if (start == text.size()) start = begin;
      // Moves with every kept character, so whitespace inside the text survives. For "  a b "
      // start ends at 2 and end at 5. The bytes are copied as they are, malformed ones included.
      end = after;
    }
    return true;
  });
  if (start >= end) return std::string();
  return std::string(text.substr(start, end - start));
}

// Changes A to Z only and ignores the locale. Bytes of multi-byte characters are all above 0x7F,
// so applying this byte by byte can't damage UTF-8.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The caller must make sure that at + needle.size() does not pass the end of text; there is no
// bounds check here.
bool equalIgnoreCaseAt(std::string_view text, std::size_t at, std::string_view needle) {
  for (std::size_t k = 0; k < needle.size(); ++k)
    if (lowerAscii(text[at + k]) != lowerAscii(needle[k])) return false;
  return true;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
  // Surrogates and out-of-range values, kInvalid among them, become U+FFFD, so the bytes appended
  // are valid UTF-8 for any input.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isValidUtf8(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size())
    if (decodeUtf8(utf8, i) == kInvalid) return false;
  return true;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: a character of one to three bytes gives one unit, and one of four bytes
  // gives two.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = decodeUtf8(utf8, i);
    // One malformed byte fails the whole conversion, and nothing of the part already converted is
    // returned.
    if (cp == kInvalid) return std::nullopt;
    appendUtf16(out, cp);
  }
  return out;
}

std::u16string utf8ToUtf16Lossy(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  forEachCodePoint(utf8, [&](char32_t cp, bool, std::size_t, std::size_t) {
    appendUtf16(out, cp);
    return true;
  });
  return out;
}

namespace {
// Decodes UTF-16; a lone surrogate gives kInvalid.
template <class F>
void forEachUtf16(std::u16string_view s, F&& f) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    // A high surrogate counts as half of a pair only when a low one follows. The length test comes
    // first, so a high surrogate at the end of the text is treated as a lone one.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      f(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      // Skips the low surrogate just used; without this the loop would report it again as a lone
      // one.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      f(kInvalid);
    } else {
      f(u);
    }
  }
}
}  // namespace

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Only a first estimate: a unit can need up to three bytes, and the string grows when it must.
  out.reserve(utf16.size());
  forEachUtf16(utf16, [&](char32_t cp) { appendUtf8(out, cp == kInvalid ? kReplacement : cp); });
  return out;
}

std::optional<std::string> utf16ToUtf8Strict(std::u16string_view utf16) {
  std::string out;
  bool ok = true;
  forEachUtf16(utf16, [&](char32_t cp) {
    // The walker can't be stopped early, so the failure is remembered and the partial output
    // dropped at the end.
    if (cp == kInvalid) ok = false;
    else appendUtf8(out, cp);
  });
  if (!ok) return std::nullopt;
  return out;
}

std::string sanitizeUtf8(std::string_view utf8) {
  // Valid text is returned byte for byte. Otherwise each malformed byte becomes its own U+FFFD, so
  // two bad bytes give two replacement characters and the result can be longer than the input.
  if (isValidUtf8(utf8)) return std::string(utf8);
  std::string out;
  forEachCodePoint(utf8, [&](char32_t cp, bool, std::size_t, std::size_t) {
    appendUtf8(out, cp);
    return true;
  });
  return out;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < utf8.size()) n += unitsOf(decodeUtf8(utf8, i));
  return n;
}

std::string utf16Substring(std::string_view utf8, std::size_t start, std::size_t length) {
  std::string out;
  // Guards start + length against wrapping round. utf16SubstringFrom() passes the largest size_t
  // as its length, so any start above 0 would otherwise overflow.
  const std::size_t end = length > std::numeric_limits<std::size_t>::max() - start ? std::numeric_limits<std::size_t>::max()
                                                                                  : start + length;
  std::size_t unit = 0;
  forEachCodePoint(utf8, [&](char32_t cp, bool invalid, std::size_t begin, std::size_t after) {
    if (unit >= end) return false;
    const std::size_t n = invalid ? 1 : unitsOf(cp);
    const std::size_t cpEnd = unit + n;
    // Copies the character only when all its units lie in the range. Cutting "a" followed by
    // U+1F600 to two units keeps "a", then finds the emoji at units 1 to 3, across the end, and
    // writes U+FFFD for the half inside.
    if (unit >= start && cpEnd <= end) {
      if (invalid) appendUtf8(out, kReplacement);
      else out.append(utf8.substr(begin, after - begin));
    } else if (cpEnd > start && unit < end) {
      // Only one half of a surrogate pair lies inside the range.
      appendUtf8(out, kReplacement);
    }
    unit = cpEnd;
    return true;
  });
  return out;
}

std::string utf16SubstringFrom(std::string_view utf8, std::size_t start) {
  return utf16Substring(utf8, start, std::numeric_limits<std::size_t>::max());
}

std::string utf16SubstringTo(std::string_view utf8, std::size_t end) { return utf16Substring(utf8, 0, end); }

std::optional<std::size_t> utf16Find(std::string_view utf8, std::string_view needle) {
  if (needle.empty()) return std::nullopt;
  const std::size_t at = utf8.find(needle);
  if (at == std::string_view::npos) return std::nullopt;
  // The search runs on bytes, and the byte offset is then turned into units by measuring the text
  // before the match. A needle after one "é" is found at byte 2 but reported at 1.
  return utf16Length(utf8.substr(0, at));
}

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

std::string toUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperAscii(c);
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // The equal sizes are also what keeps the indexed comparison within both texts.
  return a.size() == b.size() && equalIgnoreCaseAt(a, 0, b);
}

// substr() clamps to the text's length, so a text shorter than the prefix compares unequal. An
// empty prefix matches everything, whereas contains() answers false for an empty needle.
bool hasPrefix(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool hasSuffix(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool hasPrefixIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalIgnoreCaseAt(text, 0, prefix);
}

bool hasSuffixIgnoreCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && equalIgnoreCaseAt(text, text.size() - suffix.size(), suffix);
}

bool contains(std::string_view text, std::string_view needle) {
  return !needle.empty() && text.find(needle) != std::string_view::npos;
}

bool containsIgnoreCase(std::string_view text, std::string_view needle) {
  // An empty needle is refused, as in contains(). A longer one is turned away before the scan.
  if (needle.empty() || needle.size() > text.size()) return false;
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
    if (equalIgnoreCaseAt(text, at, needle)) return true;
  return false;
}

std::string trim(std::string_view text) { return trimWith(text, true); }
std::string trimWhitespace(std::string_view text) { return trimWith(text, false); }

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  // An empty separator would match at every position without moving forward, so the text comes
  // back as a single piece.
  if (separator.empty()) {
    out.emplace_back(text);
    return out;
  }
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      // The rest is added even when empty: "a,,b" gives "a", "" and "b", "a," gives "a" and "",
      // and an empty text gives one empty piece.
      out.emplace_back(text.substr(from));
      return out;
    }
    out.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (k) out += separator;
    out += pieces[k];
  }
  return out;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would be found at the same place forever.
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = text.find(from, pos);
    if (at == std::string_view::npos) break;
    out.append(text.substr(pos, at - pos));
    out.append(to);
    // Continues after the match in the source text, so the replacement is never searched itself.
    // Replacing "aa" with "b" in "aaa" gives "ba".
    pos = at + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace platform::text

namespace platform {

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // The first vsnprintf uses up args, so a second pass for long output needs its own copy, which
  // has to be ended on every way out.
  va_copy(copy, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(copy);
    return out;
  }
  // n leaves out the terminating NUL, so 255 characters still fit the buffer and 256 take the
  // second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(n));
  } else {
    // One byte more than the text gives vsnprintf room for its NUL; the resize after it removes
    // that byte again.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, copy);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(copy);
  return out;
}

// Converts whatever kind the argument holds, so a conversion that doesn't match it, such as %d
// with a text, still gives a number. Nil gives 0.
long long FormatArg::asSigned() const {
  switch (kind_) {
    case Kind::Signed:
    case Kind::Bool:
      return signed_;
    case Kind::Unsigned:
      return static_cast<long long>(unsigned_);
    case Kind::Double:
      return value::integerValue(Json(double_));
    case Kind::Text:
      return value::integerValue(text_);
    case Kind::JsonValue:
      return value::integerValue(*json_);
    case Kind::Nil:
      break;
  }
  return 0;
}

unsigned long long FormatArg::asUnsigned() const {
  if (kind_ == Kind::Unsigned) return unsigned_;
  const long long v = asSigned();
  // Keeps a negative narrow value at 32 bits: -1 becomes 4294967295, not the 64-bit
  // 18446744073709551615.
  if (narrow_) return static_cast<std::uint32_t>(v);
  return static_cast<unsigned long long>(v);
}

double FormatArg::asDouble() const {
  switch (kind_) {
    case Kind::Signed:
    case Kind::Bool:
      return static_cast<double>(signed_);
    case Kind::Unsigned:
      return static_cast<double>(unsigned_);
    case Kind::Double:
      return double_;
    case Kind::Text:
      return value::doubleValue(text_);
    case Kind::JsonValue:
      return value::doubleValue(*json_);
    case Kind::Nil:
      break;
  }
  return 0;
}

std::string FormatArg::describe() const {
  switch (kind_) {
    case Kind::Nil:
      return "(null)";
    case Kind::Text:
      return std::string(text_);
    case Kind::Signed:
    case Kind::Bool:
      return std::to_string(signed_);
    case Kind::Unsigned:
      return std::to_string(unsigned_);
    case Kind::Double:
      if (float_) {
        // A float shows its own shortest digits: 1.1f is "1.1".
        char buf[32];
        // Widening 1.1f to double gives about 1.10000002. Writing it as a float gives "1.1", and
        // reading that back as a double gives the value with the short digits. If to_chars fails,
        // the widened value is used.
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(double_));
        double shortest = double_;
        if (r.ec == std::errc()) std::from_chars(buf, r.ptr, shortest);
        return value::numberText(shortest);
      }
      return value::numberText(double_);
    case Kind::JsonValue:
      return value::description(*json_);
  }
  return std::string();
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Pads a text to a width counted in UTF-16 units.
std::string pad(std::string s, long width, bool left) {
  // The width is a minimum: longer text is returned uncut. "é" is two bytes but one unit, so a
  // width of 3 adds two spaces.
  const std::size_t len = text::utf16Length(s);
  if (width <= 0 || len >= static_cast<std::size_t>(width)) return s;
  const std::string fill(static_cast<std::size_t>(width) - len, ' ');
  return left ? s + fill : fill + s;
}

// Cuts a text to at most max bytes without splitting a character.
std::string cutBytes(std::string s, std::size_t max) {
  if (s.size() <= max) return s;
  // Steps back while the first byte to be dropped is a continuation byte, so the cut falls before
  // a whole character. "é" cut to one byte becomes empty.
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  s.resize(end);
  return s;
}

// The spec must end in a conversion that fits the type of value, since snprintf can't check it.
// Output too long for the small buffer is measured by the first call and written by the second.
std::string snprintfOne(const std::string& spec, auto value) {
  char small[128];
  const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return std::string();
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), spec.c_str(), value);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::string formatArgs(std::string_view fmt, const FormatArg* args, std::size_t count) {
  std::string out;
  out.reserve(fmt.size() + 16 * count);
  std::size_t next = 0;
  // An index past the end gives null, so a format that asks for more arguments than were passed
  // doesn't read beyond the array.
  const auto take = [&](std::size_t index) -> const FormatArg* { return index < count ? &args[index] : nullptr; };

  std::size_t i = 0;
  while (i < fmt.size()) {
    const char c = fmt[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    const std::size_t start = i;
    ++i;
    if (i < fmt.size() && fmt[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Position "n$".
    std::optional<std::size_t> position;
    {
      // Looks ahead with its own index, because digits here may be a width. Only a "$" after them
      // moves i, so in "%12d" the 12 is read again below. Positions count from 1 and are stored
      // from 0.
      std::size_t k = i;
      std::size_t n = 0;
      while (k < fmt.size() && isDigit(fmt[k]) && n < 1000) n = n * 10 + static_cast<std::size_t>(fmt[k++] - '0');
      if (k > i && k < fmt.size() && fmt[k] == '$' && n > 0) {
        position = n - 1;
        i = k + 1;
      }
    }
    std::string flags;
    while (i < fmt.size() && std::string_view("-+ #0'").find(fmt[i]) != std::string_view::npos) {
      // The grouping flag is accepted but dropped, so it never reaches snprintf.
      if (fmt[i] != '\'') flags += fmt[i];
      ++i;
    }
    long width = -1;
    if (i < fmt.size() && fmt[i] == '*') {
      const FormatArg* w = take(next++);
      // The limit of 4096 bounds the padding a format or an argument can ask for. A negative width
      // means left alignment, as in printf: -8 becomes the "-" flag and width 8.
      width = w ? static_cast<long>(std::clamp<long long>(w->asSigned(), -4096, 4096)) : -1;
      if (width < 0 && width != -1) {
        flags += '-';
        width = -width;
      }
      ++i;
    } else {
      long w = 0;
      bool any = false;
      while (i < fmt.size() && isDigit(fmt[i])) {
        w = std::min<long>(w * 10 + (fmt[i++] - '0'), 4096);
        any = true;
      }
      if (any) width = w;
    }
    long precision = -1;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      if (i < fmt.size() && fmt[i] == '*') {
        const FormatArg* p = take(next++);
        precision = p ? static_cast<long>(std::clamp<long long>(p->asSigned(), -1, 4096)) : -1;
        ++i;
      } else {
        // A dot without digits means a precision of 0, as in printf, while -1 stands for no
        // precision at all.
        long p = 0;
        while (i < fmt.size() && isDigit(fmt[i])) p = std::min<long>(p * 10 + (fmt[i++] - '0'), 4096);
        precision = p;
      }
    }
    while (i < fmt.size() && std::string_view("hlqztjL").find(fmt[i]) != std::string_view::npos) ++i;
    if (i >= fmt.size()) {
      // The text ended inside a specifier, so it is copied as written from its "%".
      out.append(fmt.substr(start));
      break;
    }
    const char conv = fmt[i++];
    std::size_t index = position ? *position : next;
    const FormatArg* arg = nullptr;
    const bool known = std::string_view("@sdiuoxXcCfFeEgGaA").find(conv) != std::string_view::npos;
    if (!known) {
      // An unknown conversion is also copied as written and takes no value argument, though a "*"
      // in it has already used one.
      out.append(fmt.substr(start, i - start));
      continue;
    }
    arg = take(index);
    // A positional argument moves the sequence too: after "%2$@" a plain "%@" takes the third
    // argument.
    next = index + 1;

    // The specifier is rebuilt from the parsed parts, without the length modifiers skipped above.
    // The integer cases add "ll" themselves to match the 64-bit values from asSigned() and
    // asUnsigned(), so "%hd" and "%d" both become "%lld".
    std::string spec = "%" + flags;
    if (width >= 0) spec += std::to_string(width);
    if (precision >= 0) spec += "." + std::to_string(precision);
    const bool left = flags.find('-') != std::string::npos;

    switch (conv) {
      case '@':
        // Only this conversion prints "(null)" for a missing argument; the others print nothing
        // for it.
        out += pad(arg ? arg->describe() : std::string("(null)"), width, left);
        break;
      case 's': {
        if (!arg) break;
        std::string s = arg->kind() == FormatArg::Kind::Text ? std::string(arg->text()) : arg->describe();
        // Precision counts bytes while the width in pad() counts UTF-16 units. The cut comes
        // first, so padding is worked out from the shortened text.
        if (precision >= 0) s = cutBytes(std::move(s), static_cast<std::size_t>(precision));
        out += pad(std::move(s), width, left);
        break;
      }
      case 'd':
      case 'i':
        if (arg) out += snprintfOne(spec + "lld", arg->asSigned());
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (arg) out += snprintfOne(spec + "ll" + conv, arg->asUnsigned());
        break;
      case 'c':
      case 'C': {
        if (!arg) break;
        const long long v = arg->asSigned();
        std::string s;
        // %c writes the value as one byte, while %C encodes it as a code point. For %C a surrogate
        // or out-of-range value leaves the text empty, but the width still applies.
        if (conv == 'c') s = std::string(1, static_cast<char>(v));
        else if (v >= 0 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) text::appendUtf8(s, static_cast<char32_t>(v));
        out += pad(std::move(s), width, left);
        break;
      }
      default:  // f F e E g G a A
        if (arg) out += snprintfOne(spec + conv, arg->asDouble());
        break;
    }
  }
  return out;
}

}  // namespace platform
