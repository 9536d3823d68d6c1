#pragma once
// Character-set conversion between UTF-8 texts and bytes in another encoding.
// A character the target encoding cannot hold, or bytes that do not decode,
// give an empty optional: never substitute characters, never a partial result.
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Types.h"

namespace platform::charset {

enum class Encoding {
  Utf8,
  Utf16LE,  // no byte-order mark written; one at the start is skipped on decoding
  Utf16BE,
  Gbk,      // the Chinese double-byte set (code page 936, 0x80 is the euro sign)
  Gb18030,  // the full Chinese set: every Unicode character has a form
};

// The encoding of a name as callers and servers write it, ignoring case, "-"
// and "_": "utf-8"/"utf8", "utf-16le", "utf-16be", "gbk"/"cp936"/"gb2312",
// "gb18030"; empty optional for any other name.
std::optional<Encoding> encodingNamed(std::string_view name);

// UTF-8 text to bytes in the encoding; empty optional when the text is not
// valid UTF-8 or holds a character the encoding cannot hold.
std::optional<Data> encode(std::string_view utf8, Encoding encoding);
// Bytes in the encoding to UTF-8 text; empty optional for bytes that do not
// decode (a truncated sequence, an odd UTF-16 length or a lone surrogate included).
std::optional<std::string> decode(const Data& bytes, Encoding encoding);
std::optional<std::string> decode(std::string_view bytes, Encoding encoding);

// Shorthands for the conversions the portable core uses.
std::optional<std::string> utf8ToGbk(std::string_view utf8);
std::optional<std::string> gbkToUtf8(std::string_view gbk);

}  // namespace platform::charset
