/*
 * Builds response values and derives file names, MIME types and charsets from header texts and
 * URLs. The helpers report no errors: input that is missing or not understood leads to a fallback,
 * such as the name "Unknown", an empty charset or application/octet-stream. Text is compared
 * without regard to ASCII case, while a suggested file name keeps the case it came with.
 */
#include "platform/net/URLResponse.h"

#include <map>

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

namespace platform::net {

HTTPURLResponse HTTPURLResponse::make(std::string url, std::string mimeType, std::int64_t expectedContentLength,
                                      std::string textEncodingName) {
  HTTPURLResponse r;
  r.url = std::move(url);
  r.statusCode = 200;
  r.mimeType = std::move(mimeType);
  r.expectedContentLength = expectedContentLength;
  r.textEncodingName = std::move(textEncodingName);
  return r;
}

std::string HTTPURLResponse::suggestedFilename() const {
  std::string disposition = headers.get("Content-Disposition");
  // The search runs on a lower-case copy but the name is cut from the original. Lowering ASCII
  // letters does not change the length, so the position fits both; 9 is the length of "filename=".
  auto at = text::toLowerAscii(disposition).find("filename=");
  if (at != std::string::npos) {
    std::string name = text::trim(disposition.substr(at + 9));
    auto semicolon = name.find(';');
    if (semicolon != std::string::npos) name = text::trim(name.substr(0, semicolon));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    // Keeps only what follows the last slash or backslash, so "a/b\c.txt" gives "c.txt" and the
    // server's text cannot name a folder. An empty name, "." or ".." falls through to the URL.
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (!name.empty() && name != "." && name != "..") return name;
  }
  if (auto parsed = Url::parse(url)) {
    std::string last = parsed->lastPathComponent();
    if (!last.empty() && last != "/") return last;
  }
  return "Unknown";
}

void parseContentType(const std::string& contentType, std::string& mimeType, std::string& charset) {
  // Cleared first, so values from an earlier call do not survive an empty header. Text/HTML;
  // Charset="UTF-8" gives "text/html" and "utf-8"; if charset appears twice, the last one stands.
  mimeType.clear();
  charset.clear();
  auto pieces = text::split(contentType, ";");
  if (pieces.empty()) return;
  mimeType = text::toLowerAscii(text::trim(pieces[0]));
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string piece = text::trim(pieces[i]);
    auto eq = piece.find('=');
    if (eq == std::string::npos) continue;
    if (!text::equalsIgnoreCase(text::trim(piece.substr(0, eq)), "charset")) continue;
    std::string value = text::trim(piece.substr(eq + 1));
    // The size test keeps a lone quote, which is both first and last character, from being taken
    // for a pair.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    charset = text::toLowerAscii(value);
  }
}

std::string mimeTypeForPathExtension(const std::string& urlOrPath) {
  // Never destroyed: loader threads may still read it while the process exits.
  static const auto& types = *new std::map<std::string, std::string>{
      {"html", "text/html"},        {"htm", "text/html"},         {"css", "text/css"},
      {"js", "application/javascript"}, {"json", "application/json"}, {"txt", "text/plain"},
      {"xml", "text/xml"},          {"png", "image/png"},         {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},       {"gif", "image/gif"},         {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},      {"webp", "image/webp"},       {"bmp", "image/bmp"},
      {"pdf", "application/pdf"},   {"zip", "application/zip"},   {"plist", "application/x-plist"},
      {"mp3", "audio/mpeg"},        {"mp4", "video/mp4"},         {"wav", "audio/wav"},
  };
  std::string extension;
  if (auto parsed = Url::parse(urlOrPath)) {
    extension = parsed->pathExtension();
  } else {
    // Used for text that does not parse as a URL: "docs/a.PNG?x=1" is cut to "docs/a.PNG", then
    // "a.PNG", then "PNG", which is looked up as "png". A dot at the very start marks a hidden
    // file and not an extension, so ".png" has none.
    std::string path = urlOrPath.substr(0, urlOrPath.find_first_of("?#"));
    auto slash = path.find_last_of('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = last.find_last_of('.');
    if (dot != std::string::npos && dot > 0) extension = last.substr(dot + 1);
  }
  auto it = types.find(text::toLowerAscii(extension));
  return it == types.end() ? "application/octet-stream" : it->second;
}

std::shared_ptr<CachedURLResponse> CachedURLResponse::create(HTTPURLResponse response, Data data) {
  // userInfo is left at its default for the cache to fill.
  auto cached = std::make_shared<CachedURLResponse>();
  cached->response = std::move(response);
  cached->data = std::move(data);
  return cached;
}

}  // namespace platform::net
