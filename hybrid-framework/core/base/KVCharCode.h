#pragma once
// Code-page conversion between UTF-16LE, UTF-8 and GBK: GBK and any other
// pair through iconv, UTF-8 and UTF-16LE by hand (the same results as iconv,
// without a descriptor per text).
#include "hybrid-framework/core/base/KVTypes.h"

namespace _jq_kv {

class KVCharCode {
 public:
  // Converts inputBytes bytes from the character set `fromCode` to `toCode`
  // and writes one zero byte after the result. Returns the bytes written
  // (without that zero byte), or -1 when an argument is missing, the pair is
  // unknown, the input is invalid or incomplete, or the output (including the
  // zero byte) does not fit. With no output buffer (null or no room) it only
  // measures: the result is inputBytes.
  static KVInt32 CharsetConvert(const char* fromCode, const char* toCode, const char* input, KVInt32 inputBytes,
                                char* output, KVInt32 outputBytes);

  // UTF-16LE units to UTF-8 / GBK bytes; results as CharsetConvert.
  static KVInt32 UnicodeToUtf8(const KVChar* units, KVInt32 unitCount, char* output, KVInt32 outputBytes);
  static KVInt32 UnicodeToGBK(const KVChar* units, KVInt32 unitCount, char* output, KVInt32 outputBytes);

  // GBK bytes to UTF-16LE units, with room for outputUnits units (a zero unit
  // follows the result). Returns the units written; a failure yields
  // 0x7FFFFFFF, so callers test for a count in their expected range.
  static KVUInt32 GBKToUnicode(const char* text, KVInt32 textBytes, KVChar* output, KVInt32 outputUnits);

  // UTF-8 bytes to UTF-16LE units; results as GBKToUnicode.
  static KVUInt32 Utf8ToUnicode(const char* text, KVInt32 textBytes, KVChar* output, KVInt32 outputUnits);
};

}  // namespace _jq_kv
