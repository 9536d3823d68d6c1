#include "hybrid-framework/core/base/KVString.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "hybrid-framework/core/base/KVCharCode.h"
#include "hybrid-framework/core/base/KVMem.h"

namespace _jq_kv {

KVInt32 kv_wcslen(const KVChar* units) {
  if (!units) return 0;
  KVInt32 n = 0;
  while (units[n] != 0) ++n;
  return n;
}

KVInt32 kv_wcscmp(const KVChar* a, const KVChar* b) {
  if (!a && !b) return 0;
  if (!b) return 1;
  if (!a) return -1;
  for (;; ++a, ++b) {
    if (*a == 0 && *b == 0) return 0;
    if (*b == 0) return 1;
    if (*a == 0) return -1;
    auto x = static_cast<KVInt16>(*a), y = static_cast<KVInt16>(*b);
    if (x != y) return x > y ? 1 : -1;
  }
}

const KVChar* kv_wcsstr(const KVChar* text, const KVChar* pattern) {
  if (!text || *text == 0) return nullptr;
  if (!pattern || *pattern == 0) return text;
  for (const KVChar* t = text; *t != 0; ++t) {
    const KVChar* a = t;
    const KVChar* p = pattern;
    while (*p != 0 && *a == *p) ++a, ++p;
    if (*p == 0) return t;
  }
  return nullptr;
}

namespace {

constexpr int kGbkArea = 512;  // bytes, the terminator included

// Appends `n` bytes to out[pos]; false when the 511-byte area would overflow.
bool put(char* out, int& pos, const char* bytes, int n) {
  if (n < 0 || pos + n > kGbkArea - 1) return false;
  std::memcpy(out + pos, bytes, static_cast<std::size_t>(n));
  pos += n;
  return true;
}

bool isGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The core's own expansion of a GBK format containing "%s". Returns the bytes
// written into `out` (kGbkArea), or -1 when the result does not fit or a %s
// text has no GBK form.
int substitute(const char* format, int formatBytes, char* out, va_list args) {
  int pos = 0;
  char number[64];
  for (int i = 0; i < formatBytes;) {
    unsigned char c = static_cast<unsigned char>(format[i]);
    if (c != '%') {
      int width = (isGbkLead(c) && i + 1 < formatBytes) ? 2 : 1;
      if (!put(out, pos, format + i, width)) return -1;
      i += width;
      continue;
    }
    if (i + 1 >= formatBytes) break;  // a lone "%" at the end gives nothing
    unsigned char conv = static_cast<unsigned char>(format[i + 1]);
    i += (isGbkLead(conv) && i + 2 < formatBytes) ? 3 : 2;
    int n = -1;
    switch (conv) {
      case '%':
        if (!put(out, pos, "%", 1)) return -1;
        break;
      case 'd':
      case 'i':
        n = std::snprintf(number, sizeof number, "%d", va_arg(args, int));
        if (!put(out, pos, number, n)) return -1;
        break;
      case 'u':
        n = std::snprintf(number, sizeof number, "%u", va_arg(args, unsigned int));
        if (!put(out, pos, number, n)) return -1;
        break;
      case 'x':
        n = std::snprintf(number, sizeof number, "%x", va_arg(args, unsigned int));
        if (!put(out, pos, number, n)) return -1;
        break;
      case 'e':
      case 'f':
      case 'g': {
        const char fmt[3] = {'%', static_cast<char>(conv), 0};
        double v = va_arg(args, double);
        // %f of a huge value can be long; measure first.
        n = std::snprintf(nullptr, 0, fmt, v);
        if (n < 0 || pos + n > kGbkArea - 1) return -1;
        std::snprintf(out + pos, static_cast<std::size_t>(kGbkArea - pos), fmt, v);
        pos += n;
        break;
      }
      case 's': {
        const KVChar* text = va_arg(args, const KVChar*);
        KVInt32 units = kv_wcslen(text);
        if (units == 0) break;
        KVInt32 written = KVCharCode::UnicodeToGBK(text, units, out + pos, kGbkArea - pos);
        if (written < 0) return -1;
        pos += written;
        break;
      }
      default:
        break;  // unknown conversions give nothing and read no argument
    }
  }
  out[pos] = 0;
  return pos;
}

}  // namespace

KVInt32 kv_vswprintf(KVChar* output, const KVChar* format, va_list args) {
  if (!output) return 0;
  output[0] = 0;
  KVInt32 formatUnits = kv_wcslen(format);
  if (formatUnits == 0 || formatUnits > KV_FORMAT_MAX_UNITS) return 0;
  char gbkFormat[kGbkArea];
  KVInt32 formatBytes = KVCharCode::UnicodeToGBK(format, formatUnits, gbkFormat, kGbkArea);
  if (formatBytes < 1) return 0;

  char expanded[kGbkArea];
  int expandedBytes;
  if (std::strstr(gbkFormat, "%s") != nullptr) {
    va_list copy;
    va_copy(copy, args);
    expandedBytes = substitute(gbkFormat, formatBytes, expanded, copy);
    va_end(copy);
  } else {
    va_list copy;
    va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    expandedBytes = std::vsnprintf(expanded, sizeof expanded, gbkFormat, copy);
#pragma GCC diagnostic pop
    va_end(copy);
    if (expandedBytes > kGbkArea - 1) expandedBytes = -1;  // too long: no output rather than a cut text
  }
  if (expandedBytes < 1) return 0;

  KVUInt32 units = KVCharCode::GBKToUnicode(expanded, expandedBytes, output, KV_FORMAT_AREA);
  if (units < 1 || units > static_cast<KVUInt32>(KV_FORMAT_AREA - 1)) {
    output[0] = 0;
    return 0;
  }
  output[units] = 0;
  return static_cast<KVInt32>(units);
}

KVInt32 kv_swprintf(KVChar* output, const KVChar* format, ...) {
  va_list args;
  va_start(args, format);
  KVInt32 n = kv_vswprintf(output, format, args);
  va_end(args);
  return n;
}

// KVString

KVString::KVString(const KVString& other) { Assign(other.m_pBuffer, other.GetLength()); }

KVString::KVString(const KVChar* units) { Assign(units, kv_wcslen(units)); }

KVString::KVString(const KVChar* units, KVInt32 count) {
  if (units && count > 0) Assign(units, count);
}

KVString::KVString(const char* gbk) {
  if (!gbk || *gbk == 0) return;
  std::size_t bytes = std::strlen(gbk);
  if (bytes > static_cast<std::size_t>(INT_MAX / 2 - 2)) return;
  auto n = static_cast<KVInt32>(bytes);
  // Never more units than bytes; one more for the zero unit.
  auto* area = static_cast<KVChar*>(KVMem::Allocate(static_cast<std::size_t>(n + 1) * sizeof(KVChar), __FILE__, __LINE__));
  if (!area) return;
  KVUInt32 units = KVCharCode::GBKToUnicode(gbk, n, area, n + 1);
  if (units >= 1 && units <= static_cast<KVUInt32>(n)) Assign(area, static_cast<KVInt32>(units));
  KVMem::Deallocate(area);
}

KVString::~KVString() { KVMem::Deallocate(m_pBuffer); }

KVString KVString::FromUtf8(std::string_view utf8) {
  KVString result;
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX / 2 - 2)) return result;
  auto n = static_cast<KVInt32>(utf8.size());
  auto* area = static_cast<KVChar*>(KVMem::Allocate(static_cast<std::size_t>(n + 1) * sizeof(KVChar), __FILE__, __LINE__));
  if (!area) return result;
  KVUInt32 units = KVCharCode::Utf8ToUnicode(utf8.data(), n, area, n + 1);
  if (units < 1 || units > static_cast<KVUInt32>(n)) {
    KVMem::Deallocate(area);
    return result;
  }
  // The converted units, zero after them, become the text's buffer as they are.
  result.m_pBuffer = area;
  result.m_nLength = units * 2;
  return result;
}

namespace {
std::string narrow(const KVString& s, KVInt32 (*convert)(const KVChar*, KVInt32, char*, KVInt32), int perUnit) {
  if (s.IsEmpty()) return {};
  KVInt32 units = s.GetLength();
  if (units > INT_MAX / perUnit - 1) return {};
  std::string out(static_cast<std::size_t>(units * perUnit + 1), '\0');
  KVInt32 n = convert(s.GetBuffer(), units, out.data(), static_cast<KVInt32>(out.size()));
  if (n < 0) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}
}  // namespace

std::string KVString::ToUtf8() const { return narrow(*this, &KVCharCode::UnicodeToUtf8, 3); }

std::string KVString::ToGBK() const { return narrow(*this, &KVCharCode::UnicodeToGBK, 2); }

bool KVString::Assign(const KVChar* units, KVInt32 count) {
  if (!units || count < 1) {
    Empty();
    return true;
  }
  if (count > INT_MAX / 2 - 2) return false;
  std::size_t bytes = static_cast<std::size_t>(count) * 2;
  auto* block = static_cast<KVChar*>(KVMem::Allocate(bytes + 2, __FILE__, __LINE__));
  if (!block) return false;
  std::memcpy(block, units, bytes);
  block[count] = 0;
  KVMem::Deallocate(m_pBuffer);
  m_pBuffer = block;
  m_nLength = static_cast<KVUInt32>(bytes);
  return true;
}

bool KVString::Append(const KVChar* units, KVInt32 count) {
  if (!units || count < 1) return true;
  KVInt32 mine = GetLength();
  if (count > INT_MAX / 2 - 2 - mine) return false;
  KVInt32 total = mine + count;
  auto* block = static_cast<KVChar*>(KVMem::Allocate(static_cast<std::size_t>(total) * 2 + 2, __FILE__, __LINE__));
  if (!block) return false;
  if (mine > 0) std::memcpy(block, m_pBuffer, static_cast<std::size_t>(mine) * 2);
  std::memcpy(block + mine, units, static_cast<std::size_t>(count) * 2);
  block[total] = 0;
  KVMem::Deallocate(m_pBuffer);
  m_pBuffer = block;
  m_nLength = static_cast<KVUInt32>(total) * 2;
  return true;
}

void KVString::Empty() {
  KVMem::Deallocate(m_pBuffer);
  m_pBuffer = nullptr;
  m_nLength = 0;
}

KVInt32 KVString::Compare(const KVString& other) const {
  if (other.IsEmpty()) return IsEmpty() ? 0 : 1;
  if (IsEmpty()) return -1;
  KVInt32 a = GetLength(), b = other.GetLength();
  KVInt32 n = a < b ? a : b;
  for (KVInt32 i = 0; i < n; ++i) {
    auto x = static_cast<KVInt16>(m_pBuffer[i]), y = static_cast<KVInt16>(other.m_pBuffer[i]);
    if (x != y) return x > y ? 1 : -1;
  }
  if (a == b) return 0;
  return a > b ? 1 : -1;
}

KVInt16 KVString::operator[](KVInt32 index) const {
  if (!m_pBuffer || index < 0 || index >= GetLength()) return -1;
  return static_cast<KVInt16>(m_pBuffer[index]);
}

KVString& KVString::operator=(const KVChar* units) {
  if (units == m_pBuffer) return *this;
  Assign(units, kv_wcslen(units));
  return *this;
}

KVString& KVString::operator=(const KVString& other) {
  if (this != &other) Assign(other.m_pBuffer, other.GetLength());
  return *this;
}

KVString& KVString::operator=(KVString&& other) noexcept {
  if (this != &other) {
    KVMem::Deallocate(m_pBuffer);
    m_pBuffer = other.m_pBuffer;
    m_nLength = other.m_nLength;
    other.m_pBuffer = nullptr;
    other.m_nLength = 0;
  }
  return *this;
}

KVString& KVString::operator=(const char* gbk) {
  KVString converted(gbk);
  return *this = std::move(converted);
}

KVString& KVString::operator+=(const KVString& other) {
  if (other.IsEmpty()) return *this;
  if (&other == this) {
    KVString copy(other);
    Append(copy.m_pBuffer, copy.GetLength());
  } else {
    Append(other.m_pBuffer, other.GetLength());
  }
  return *this;
}

KVString& KVString::operator+=(const char* gbk) {
  if (!gbk || *gbk == 0) return *this;
  KVString converted(gbk);
  return *this += converted;
}

KVInt32 KVString::Replace(const KVChar* from, const KVChar* to) {
  KVInt32 fromUnits = kv_wcslen(from);
  KVInt32 toUnits = kv_wcslen(to);
  if (IsEmpty() || fromUnits == 0 || toUnits == 0) return 0;
  KVInt32 length = GetLength();
  auto matchesAt = [&](KVInt32 i) {
    return i + fromUnits <= length && std::memcmp(m_pBuffer + i, from, static_cast<std::size_t>(fromUnits) * 2) == 0;
  };
  KVInt32 count = 0;
  for (KVInt32 i = 0; i + fromUnits <= length;) {
    if (matchesAt(i)) {
      ++count;
      i += fromUnits;
    } else {
      ++i;
    }
  }
  if (count == 0) return 0;
  long long newUnits = static_cast<long long>(count) * (toUnits - fromUnits) + length;
  if (newUnits > INT_MAX / 2 - 2) return 0;
  auto* block = static_cast<KVChar*>(KVMem::Allocate(static_cast<std::size_t>(newUnits) * 2 + 2, __FILE__, __LINE__));
  if (!block) return 0;
  KVInt32 out = 0;
  for (KVInt32 i = 0; i < length;) {
    if (matchesAt(i)) {
      std::memcpy(block + out, to, static_cast<std::size_t>(toUnits) * 2);
      out += toUnits;
      i += fromUnits;
    } else {
      block[out++] = m_pBuffer[i++];
    }
  }
  block[out] = 0;
  KVMem::Deallocate(m_pBuffer);
  m_pBuffer = block;
  m_nLength = static_cast<KVUInt32>(out) * 2;
  return count;
}

void KVString::FormatUnits(const KVChar* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void KVString::FormatV(const KVChar* format, va_list args) {
  KVChar area[KV_FORMAT_AREA];
  KVInt32 n = kv_vswprintf(area, format, args);
  if (n > 0) {
    Assign(area, n);  // on allocation failure the string stays as it was
  } else {
    Empty();
  }
}

KVString operator+(const KVString& a, const KVString& b) {
  KVString result(a);
  result += b;
  return result;
}

KVString operator+(const KVString& a, const char* b) {
  KVString result(a);
  result += b;
  return result;
}

KVString operator+(const char* a, const KVString& b) {
  KVString result(a);
  result += b;
  return result;
}

}  // namespace _jq_kv
