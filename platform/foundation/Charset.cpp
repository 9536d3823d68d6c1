#include "platform/foundation/Charset.h"

#include <iconv.h>

#include <cerrno>

#include "platform/foundation/Text.h"

namespace platform::charset {
namespace {

const char* iconvName(Encoding e) {
  switch (e) {
    case Encoding::Gbk:
      return "GBK";
    case Encoding::Gb18030:
      return "GB18030";
    default:
      return nullptr;
  }
}

// Converts with iconv; any character that cannot be converted, and any
// incomplete sequence at the end, fails the whole conversion.
std::optional<std::string> convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  std::size_t used = 0;
  bool ok = true;
  bool flushed = false;
  while (ok && !flushed) {
    char* dst = out.data() + used;
    std::size_t dstLeft = out.size() - used;
    // Once the input is consumed, one call without input writes any final state.
    const bool flushing = srcLeft == 0;
    const std::size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft) : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) out.resize(out.size() * 2);
      else ok = false;  // EILSEQ: not convertible; EINVAL: incomplete at the end
    } else if (r > 0) {
      ok = false;  // iconv substituted characters
    } else if (flushing) {
      flushed = true;
    }
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(used);
  return out;
}

std::optional<std::string> utf16ToBytes(std::string_view utf8, bool little) {
  auto units = text::utf8ToUtf16(utf8);
  if (!units) return std::nullopt;
  std::string out;
  out.reserve(units->size() * 2);
  for (const char16_t u : *units) {
    const char lo = static_cast<char>(u & 0xFF);
    const char hi = static_cast<char>(u >> 8);
    if (little) {
      out += lo;
      out += hi;
    } else {
      out += hi;
      out += lo;
    }
  }
  return out;
}

std::optional<std::string> bytesToUtf16(std::string_view bytes, bool little) {
  if (bytes.size() % 2) return std::nullopt;
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b));
  }
  std::u16string_view view(units);
  if (!view.empty() && view.front() == 0xFEFF) view.remove_prefix(1);
  return text::utf16ToUtf8Strict(view);
}

std::string normalizedName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
  const std::string n = normalizedName(name);
  if (n == "utf8") return Encoding::Utf8;
  if (n == "utf16le") return Encoding::Utf16LE;
  if (n == "utf16be") return Encoding::Utf16BE;
  if (n == "gbk" || n == "cp936" || n == "gb2312" || n == "windows936") return Encoding::Gbk;
  if (n == "gb18030") return Encoding::Gb18030;
  return std::nullopt;
}

std::optional<Data> encode(std::string_view utf8, Encoding encoding) {
  std::optional<std::string> out;
  switch (encoding) {
    case Encoding::Utf8:
      if (text::isValidUtf8(utf8)) out = std::string(utf8);
      break;
    case Encoding::Utf16LE:
      out = utf16ToBytes(utf8, true);
      break;
    case Encoding::Utf16BE:
      out = utf16ToBytes(utf8, false);
      break;
    case Encoding::Gbk:
    case Encoding::Gb18030:
      if (text::isValidUtf8(utf8)) out = convert(utf8, iconvName(encoding), "UTF-8");
      break;
  }
  if (!out) return std::nullopt;
  return dataFromString(*out);
}

std::optional<std::string> decode(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8:
      if (!text::isValidUtf8(bytes)) return std::nullopt;
      return std::string(bytes);
    case Encoding::Utf16LE:
      return bytesToUtf16(bytes, true);
    case Encoding::Utf16BE:
      return bytesToUtf16(bytes, false);
    case Encoding::Gbk:
    case Encoding::Gb18030: {
      auto out = convert(bytes, "UTF-8", iconvName(encoding));
      if (out && !text::isValidUtf8(*out)) return std::nullopt;
      return out;
    }
  }
  return std::nullopt;
}

std::optional<std::string> decode(const Data& bytes, Encoding encoding) {
  return decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), encoding);
}

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
  auto bytes = encode(utf8, Encoding::Gbk);
  if (!bytes) return std::nullopt;
  return stringFromData(*bytes);
}

std::optional<std::string> gbkToUtf8(std::string_view gbk) { return decode(gbk, Encoding::Gbk); }

}  // namespace platform::charset
