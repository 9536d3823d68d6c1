#include "hybrid-framework/core/base/KVCharCode.h"

#include <iconv.h>

#include <climits>

namespace _jq_kv {
namespace {

constexpr const char* kUtf16 = "UTF-16LE";
constexpr const char* kUtf8 = "UTF8";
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
  KVInt32 fast = narrowAscii(units, unitCount, output, outputBytes);
  if (fast != -2) return fast;
  return CharsetConvert(kUtf16, kUtf8, reinterpret_cast<const char*>(units), bytes, output, outputBytes);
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
  KVInt32 fast = widenAscii(text, textBytes, output, outputUnits);
  if (fast != -2) return unitsResult(fast, nullptr);
  KVInt32 bytes = CharsetConvert(kUtf8, kUtf16, text, textBytes, reinterpret_cast<char*>(output), roomIn(outputUnits));
  return unitsResult(bytes, output && outputUnits > 0 ? output : nullptr);
}

}  // namespace _jq_kv
