#include "hybrid-framework/core/base/KVCharCode.h"

#include <iconv.h>

#include <climits>

namespace _jq_kv {
namespace {

constexpr const char* kUtf16 = "UTF-16LE";
constexpr const char* kGbk = "GBK";

KVUInt32 unitsResult(KVInt32 bytes, KVChar* output) {
  if (bytes < 0) return static_cast<KVUInt32>(bytes) >> 1;  // 0x7FFFFFFF
  KVUInt32 units = static_cast<KVUInt32>(bytes) >> 1;
  if (output) output[units] = 0;  // CharsetConvert left room for a whole zero unit
  return units;
}

// ASCII text converts the same in every one of our character sets; these
// spare an iconv descriptor for it. They answer -2 when the text is not ASCII.
KVInt32 narrowAscii(const KVChar* units, KVInt32 unitCount, char* output, KVInt32 outputBytes) {
  for (KVInt32 i = 0; i < unitCount; ++i)
    if (units[i] >= 0x80) return -2;
  if (!output || outputBytes < 1) return unitCount * 2;  // measuring: the input size in bytes
  if (unitCount + 1 > outputBytes) return -1;
  for (KVInt32 i = 0; i < unitCount; ++i) output[i] = static_cast<char>(units[i]);
  output[unitCount] = 0;
  return unitCount;
}

KVInt32 widenAscii(const char* text, KVInt32 textBytes, KVChar* output, KVInt32 outputUnits) {
  for (KVInt32 i = 0; i < textBytes; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return -2;
  if (!output || outputUnits < 1) return textBytes;  // measuring
  if (textBytes + 1 > outputUnits) return -1;
  for (KVInt32 i = 0; i < textBytes; ++i) output[i] = static_cast<unsigned char>(text[i]);
  output[textBytes] = 0;
  return textBytes * 2;
}

// UTF-8 and UTF-16LE by hand: the two run for every text the database and the
// message store bind or read, where an iconv descriptor opened and closed per
// text cost more than the conversion. They accept and refuse exactly what
// iconv does for these two sets: shortest forms only, no surrogates in UTF-8,
// nothing above U+10FFFF, no unpaired surrogates in UTF-16.

// UTF-8 bytes to UTF-16 units; -1 for invalid or incomplete input.
KVInt64 utf8ToUnits(const unsigned char* in, KVInt32 bytes, KVChar* out) {
  KVInt64 units = 0;
  for (KVInt32 i = 0; i < bytes;) {
    const unsigned char lead = in[i];
    if (lead < 0x80) {
      if (out) out[units] = lead;
      ++units;
      ++i;
      continue;
    }
    KVInt32 length;
    KVUInt32 code;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      return -1;
    }
    if (bytes - i < length) return -1;
    for (KVInt32 k = 1; k < length; ++k) {
      const unsigned char next = in[i + k];
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return -1;
      code = (code << 6) | (next & 0x3F);
    }
    i += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      if (out) {
        out[units] = static_cast<KVChar>(0xD800 + (code >> 10));
        out[units + 1] = static_cast<KVChar>(0xDC00 + (code & 0x3FF));
      }
      units += 2;
    } else {
      if (out) out[units] = static_cast<KVChar>(code);
      ++units;
    }
  }
  return units;
}

// UTF-16 units to UTF-8 bytes; -1 for an unpaired surrogate.
KVInt64 unitsToUtf8(const KVChar* in, KVInt32 count, unsigned char* out) {
  KVInt64 bytes = 0;
  auto put = [&](unsigned char b) {
    if (out) out[bytes] = b;
    ++bytes;
  };
  for (KVInt32 i = 0; i < count; ++i) {
    KVUInt32 code = in[i];
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 1 >= count || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return -1;
      code = 0x10000 + ((code - 0xD800) << 10) + (in[++i] - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return -1;
    }
    if (code < 0x80) {
      put(static_cast<unsigned char>(code));
    } else if (code < 0x800) {
      put(static_cast<unsigned char>(0xC0 | (code >> 6)));
      put(static_cast<unsigned char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      put(static_cast<unsigned char>(0xE0 | (code >> 12)));
      put(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
      put(static_cast<unsigned char>(0x80 | (code & 0x3F)));
    } else {
      put(static_cast<unsigned char>(0xF0 | (code >> 18)));
      put(static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F)));
      put(static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F)));
      put(static_cast<unsigned char>(0x80 | (code & 0x3F)));
    }
  }
  return bytes;
}

KVInt32 unitsIn(KVInt32 unitCount) {
  if (unitCount < 1 || unitCount > INT_MAX / 2) return -1;
  return unitCount * 2;
}

KVInt32 roomIn(KVInt32 outputUnits) {
  if (outputUnits < 1) return 0;
  return outputUnits > INT_MAX / 2 ? INT_MAX - 1 : outputUnits * 2;
}

}  // namespace

KVInt32 KVCharCode::CharsetConvert(const char* fromCode, const char* toCode, const char* input, KVInt32 inputBytes,
                                   char* output, KVInt32 outputBytes) {
  if (!fromCode || !toCode || !input || inputBytes < 1) return -1;
  iconv_t cd = ::iconv_open(toCode, fromCode);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  bool measuring = output == nullptr || outputBytes < 1;
  if (measuring) {
    ::iconv_close(cd);
    return inputBytes;
  }
  char* in = const_cast<char*>(input);
  std::size_t inLeft = static_cast<std::size_t>(inputBytes);
  char* out = output;
  std::size_t outLeft = static_cast<std::size_t>(outputBytes);
  std::size_t rc = ::iconv(cd, &in, &inLeft, &out, &outLeft);
  if (rc != static_cast<std::size_t>(-1)) {
    // Flush any pending shift state.
    rc = ::iconv(cd, nullptr, nullptr, &out, &outLeft);
  }
  ::iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || inLeft != 0) return -1;
  if (outLeft < 1) return -1;  // no room for the terminating zero byte
  *out = 0;
  return static_cast<KVInt32>(out - output);
}

KVInt32 KVCharCode::UnicodeToUtf8(const KVChar* units, KVInt32 unitCount, char* output, KVInt32 outputBytes) {
  KVInt32 bytes = unitsIn(unitCount);
  if (bytes < 0 || !units) return -1;
  if (output && unitCount > 0 && static_cast<KVInt64>(outputBytes) > 3 * static_cast<KVInt64>(unitCount)) {
    // Room for three bytes a unit and the zero: one pass, writing as it reads
    // (a text with an unpaired surrogate leaves the bytes written so far).
    auto* out = reinterpret_cast<unsigned char*>(output);
    KVInt32 ascii = 0;  // the ASCII start copied as it is
    while (ascii < unitCount && units[ascii] < 0x80) {
      out[ascii] = static_cast<unsigned char>(units[ascii]);
      ++ascii;
    }
    const KVInt64 rest = unitsToUtf8(units + ascii, unitCount - ascii, out + ascii);
    if (rest < 0) return -1;
    output[ascii + rest] = 0;
    return static_cast<KVInt32>(ascii + rest);
  }
  KVInt32 fast = narrowAscii(units, unitCount, output, outputBytes);
  if (fast != -2) return fast;
  if (!output || outputBytes < 1) return bytes;  // measuring
  const KVInt64 written = unitsToUtf8(units, unitCount, nullptr);
  if (written < 0 || written + 1 > outputBytes) return -1;
  unitsToUtf8(units, unitCount, reinterpret_cast<unsigned char*>(output));
  output[written] = 0;
  return static_cast<KVInt32>(written);
}

KVInt32 KVCharCode::UnicodeToGBK(const KVChar* units, KVInt32 unitCount, char* output, KVInt32 outputBytes) {
  KVInt32 bytes = unitsIn(unitCount);
  if (bytes < 0 || !units) return -1;
  KVInt32 fast = narrowAscii(units, unitCount, output, outputBytes);
  if (fast != -2) return fast;
  return CharsetConvert(kUtf16, kGbk, reinterpret_cast<const char*>(units), bytes, output, outputBytes);
}

KVUInt32 KVCharCode::GBKToUnicode(const char* text, KVInt32 textBytes, KVChar* output, KVInt32 outputUnits) {
  if (!text || textBytes < 1) return unitsResult(-1, nullptr);
  KVInt32 fast = widenAscii(text, textBytes, output, outputUnits);
  if (fast != -2) return unitsResult(fast, nullptr);
  KVInt32 bytes = CharsetConvert(kGbk, kUtf16, text, textBytes, reinterpret_cast<char*>(output), roomIn(outputUnits));
  return unitsResult(bytes, output && outputUnits > 0 ? output : nullptr);
}

KVUInt32 KVCharCode::Utf8ToUnicode(const char* text, KVInt32 textBytes, KVChar* output, KVInt32 outputUnits) {
  if (!text || textBytes < 1) return unitsResult(-1, nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (output && outputUnits > textBytes) {
    // Room for a unit a byte and the zero: one pass, writing as it reads (a
    // text that is not UTF-8 leaves the units written so far).
    KVInt32 ascii = 0;  // the ASCII start widened as it is
    while (ascii < textBytes && bytes[ascii] < 0x80) {
      output[ascii] = bytes[ascii];
      ++ascii;
    }
    const KVInt64 rest = utf8ToUnits(bytes + ascii, textBytes - ascii, output + ascii);
    if (rest < 0) return unitsResult(-1, nullptr);
    output[ascii + rest] = 0;
    return static_cast<KVUInt32>(ascii + rest);
  }
  KVInt32 fast = widenAscii(text, textBytes, output, outputUnits);
  if (fast != -2) return unitsResult(fast, nullptr);
  if (!output || outputUnits < 1) return unitsResult(textBytes, nullptr);  // measuring
  const KVInt64 units = utf8ToUnits(bytes, textBytes, nullptr);
  if (units < 0 || units + 1 > outputUnits) return unitsResult(-1, nullptr);
  utf8ToUnits(bytes, textBytes, output);
  output[units] = 0;
  return static_cast<KVUInt32>(units);
}

}  // namespace _jq_kv
