// URLs, percent-encoding, forms and queries as pages and servers write them.
// The first line of the input is a base URL, the rest a reference to it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Url.h"
#include "platform/foundation/UrlEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto newline = text.find('\n');
  const std::string_view first = text.substr(0, newline);
  const std::string_view second = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

  if (auto url = platform::Url::parse(first)) {
    (void)url->absoluteString();
    (void)url->path();
    (void)url->host();
    (void)url->user();
    (void)url->password();
    (void)url->pathComponents();
    (void)url->lastPathComponent();
    (void)url->pathExtension();
    (void)url->queryItems();
    (void)url->resourceSpecifier();
    (void)url->deletingLastPathComponent();
    (void)url->appendingPathComponent(second);
    if (auto resolved = platform::Url::parse(second, *url)) (void)resolved->absoluteString();
  }
  if (auto decoded = platform::url::percentDecode(text)) {
    // Encoding what was decoded and decoding again gives the same text.
    auto again = platform::url::percentDecode(
        platform::url::percentEncode(*decoded, platform::url::CharacterSet::unreserved()));
    if (!again || *again != *decoded) __builtin_trap();
  }
  (void)platform::url::percentDecodeBytes(text);
  (void)platform::url::formDecode(text);
  (void)platform::url::parseQuery(text);
  return 0;
}
