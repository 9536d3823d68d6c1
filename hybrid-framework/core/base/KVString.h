#pragma once
// The core's text: UTF-16 units in an exact-size heap block that is always
// followed by one zero unit. Copies never share buffers; nothing here throws.
// 8-bit text (const char*) is GBK, which is ASCII-compatible.
#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

// Units before the first zero unit; 0 for null.
KVInt32 kv_wcslen(const KVChar* units);
// -1, 0 or 1, comparing units as signed 16-bit values (0x8000-0xFFFF order
// before 0x0000-0x7FFF). Null orders before everything but null.
KVInt32 kv_wcscmp(const KVChar* a, const KVChar* b);
// First occurrence of pattern in text, or null (also for an empty text). An
// empty pattern matches at the start of a non-empty text.
const KVChar* kv_wcsstr(const KVChar* text, const KVChar* pattern);

// Output area of kv_vswprintf, in units.
constexpr KVInt32 KV_FORMAT_AREA = 512;
// Longest format accepted, in units.
constexpr KVInt32 KV_FORMAT_MAX_UNITS = 255;

// Formats into `output` (KV_FORMAT_AREA units) and returns the units written;
// 0 (and an empty output) for an empty format, a format longer than 255 units,
// a format or argument text GBK cannot hold, or an expansion longer than 511
// bytes of GBK. A format containing "%s" is expanded by the core's own rules
// (%% %d %i %u %x %e %f %g %s, no flags or widths, %s reading a zero-terminated
// UTF-16 text); any other format goes through C's vsnprintf.
KVInt32 kv_vswprintf(KVChar* output, const KVChar* format, va_list args);
KVInt32 kv_swprintf(KVChar* output, const KVChar* format, ...);

class KVString {
 public:
  KVString() = default;
  KVString(const KVString& other);
  KVString(KVString&& other) noexcept : m_nLength(other.m_nLength), m_pBuffer(other.m_pBuffer) {
    other.m_nLength = 0;
    other.m_pBuffer = nullptr;
  }
  // The units up to the first zero unit.
  KVString(const KVChar* units);  // NOLINT: implicit, like the text literals it takes
  // Exactly `count` units, zero units included; null or count < 1 gives an empty string.
  KVString(const KVChar* units, KVInt32 count);
  // GBK text up to its terminator; invalid GBK gives an empty string.
  KVString(const char* gbk);  // NOLINT
  ~KVString();

  // UTF-8 in and out, for the platform side. Invalid input gives an empty result.
  static KVString FromUtf8(std::string_view utf8);
  std::string ToUtf8() const;
  // GBK bytes of the text; empty when a character has no GBK form.
  std::string ToGBK() const;

  bool IsEmpty() const { return m_nLength == 0 || m_pBuffer == nullptr; }
  // Length in bytes (two per unit).
  KVUInt32 Size() const { return m_nLength; }
  // Length in units.
  KVInt32 GetLength() const { return static_cast<KVInt32>(m_nLength / 2); }
  // The zero-terminated units; null for an empty string.
  const KVChar* GetBuffer() const { return m_pBuffer; }
  void Empty();

  // -1, 0 or 1 over the whole texts, units compared as signed 16-bit values.
  KVInt32 Compare(const KVString& other) const;
  bool operator==(const KVString& other) const { return Compare(other) == 0; }
  bool operator!=(const KVString& other) const { return Compare(other) != 0; }

  // The unit at `index` as a signed value; -1 when out of range.
  KVInt16 operator[](KVInt32 index) const;

  KVString& operator=(const KVChar* units);
  KVString& operator=(const KVString& other);
  KVString& operator=(KVString&& other) noexcept;
  KVString& operator=(const char* gbk);

  KVString& operator+=(const KVString& other);
  KVString& operator+=(const char* gbk);

  // Replaces every occurrence of `from` (left to right, not overlapping) by
  // `to` and returns the count. 0 and no change for a null or empty argument
  // (replacing by an empty text is refused) or an empty string.
  KVInt32 Replace(const KVChar* from, const KVChar* to);
  KVInt32 Replace(const KVString& from, const KVString& to) { return Replace(from.GetBuffer(), to.GetBuffer()); }

  // Sets the string to the formatted text (see kv_vswprintf); an empty result
  // empties the string. Arguments are numbers or pointers (a %s argument is a
  // const KVChar*, for example other.GetBuffer()).
  template <typename... Args>
  void Format(const KVString& format, Args... args) {
    static_assert(((std::is_arithmetic_v<Args> || std::is_pointer_v<Args> || std::is_null_pointer_v<Args>) && ...),
                  "Format takes numbers and pointers");
    FormatUnits(format.GetBuffer(), args...);
  }
  void FormatUnits(const KVChar* format, ...);
  void FormatV(const KVChar* format, va_list args);

 private:
  // Replaces the text by `count` units; false (and no change) when the block
  // cannot be allocated.
  bool Assign(const KVChar* units, KVInt32 count);
  bool Append(const KVChar* units, KVInt32 count);

  KVUInt32 m_nLength = 0;        // bytes
  KVChar* m_pBuffer = nullptr;   // m_nLength + 2 bytes, or null
};

KVString operator+(const KVString& a, const KVString& b);
KVString operator+(const KVString& a, const char* b);
KVString operator+(const char* a, const KVString& b);

}  // namespace _jq_kv
