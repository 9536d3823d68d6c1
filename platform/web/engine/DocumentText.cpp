/*
 * Turns the bytes of a response into UTF-8 markup that can be parsed as a document. The MIME type
 * picks one of three results: HTML is decoded as it is, other text is escaped and shown in a pre
 * element, and anything else gives the blank document. Decoding prefers the character set passed
 * in, then one named in the HTML, then UTF-8.
 */
#include "platform/web/engine/DocumentText.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Charset.h"
#include "platform/foundation/Text.h"

namespace platform::web {
namespace {

bool isHtml(const std::string& mime) {
  return mime.empty() || mime == "text/html" || mime == "application/xhtml+xml";
}

bool isTextual(const std::string& mime) {
  return text::hasPrefix(mime, "text/") || mime == "application/json" || mime == "application/javascript" ||
         mime == "application/xml";
}

std::string latin1ToUtf8(const Data& data) {
  std::string out;
  // A Latin-1 byte has the same value as its code point: 0xE9 is U+00E9 and becomes the two bytes
  // C3 A9.
  for (std::uint8_t b : data) text::appendUtf8(out, b);
  return out;
}

// A charset named by a meta element near the top of an HTML text.
std::string sniffCharset(const Data& data) {
  std::string head = text::toLowerAscii(std::string(
      data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data.size(), 2048))));
  auto meta = head.find("<meta");
  while (meta != std::string::npos) {
    auto close = head.find('>', meta);
    std::string tag = head.substr(meta, close == std::string::npos ? std::string::npos : close - meta);
    auto cs = tag.find("charset=");
    if (cs != std::string::npos) {
      // Skips the eight characters of "charset=". Both `charset="utf-8"` and `content="text/html;
      // charset=utf-8"` give "utf-8", as the search covers the whole tag.
      std::size_t i = cs + 8;
      while (i < tag.size() && (tag[i] == '"' || tag[i] == '\'' || tag[i] == ' ')) ++i;
      std::size_t j = i;
      while (j < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[j])) || tag[j] == '-' || tag[j] == '_')) ++j;
      return tag.substr(i, j - i);
    }
    meta = head.find("<meta", meta + 5);
  }
  return "";
}

std::string escapeHtml(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

std::string decodeText(const Data& data, std::string charset, bool html) {
  charset = text::toLowerAscii(charset);
  if (charset.empty() && html) charset = sniffCharset(data);
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "windows-1252")
    return latin1ToUtf8(data);
  if (!charset.empty()) {
    // An unknown name or a failed decode falls through to UTF-8 below. UTF-8 itself goes there
    // too, to lose its byte order mark and have invalid bytes dealt with.
    if (auto enc = charset::encodingNamed(charset); enc && *enc != charset::Encoding::Utf8) {
      if (auto text = charset::decode(data, *enc)) return *text;
    }
  }
  std::string raw(data.begin(), data.end());
  if (text::hasPrefix(raw, "\xEF\xBB\xBF")) raw.erase(0, 3);
  return text::sanitizeUtf8(raw);
}

std::string documentMarkup(const Data& body, const std::string& mimeType, const std::string& charset) {
  std::string mime = text::toLowerAscii(mimeType);
  // HTML has to be tested first, since "text/html" also passes isTextual() and would be shown as
  // source.
  if (isHtml(mime)) return decodeText(body, charset, true);
  if (isTextual(mime))
    return "<html><head></head><body><pre>" + escapeHtml(decodeText(body, charset, false)) + "</pre></body></html>";
  return kBlankDocumentMarkup;
}

}  // namespace platform::web
