#pragma once
// The response of a load: status, header fields, MIME type and text encoding
// from Content-Type, expected length. A value.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/HTTPHeaders.h"

namespace platform::net {

struct HTTPURLResponse {
  std::string url;      // the URL that answered (after redirects)
  int statusCode = 0;   // 200 for a file URL that was read
  HTTPHeaders headers;  // as received (Content-Encoding kept; the body is decoded)
  std::string mimeType;          // "text/html" (lower case), from Content-Type or the URL's extension
  std::string textEncodingName;  // the charset parameter ("utf-8"), empty when none
  // Content-Length when the body came unencoded; -1 when unknown (also for a
  // gzip or deflate body, whose decoded size the server does not state).
  std::int64_t expectedContentLength = -1;

  // A response made without the network (a cache answer): status 200, no
  // header fields, the given MIME type and length.
  static HTTPURLResponse make(std::string url, std::string mimeType, std::int64_t expectedContentLength,
                              std::string textEncodingName = "");

  std::string valueForHTTPHeaderField(const std::string& name) const { return headers.get(name); }
  // The header dictionary (Json object of texts).
  Json allHeaderFields() const { return headers.toJson(); }
  // The file name a download would suggest: Content-Disposition's filename,
  // else the URL's last path component, else "Unknown".
  std::string suggestedFilename() const;
};

// Splits a Content-Type value into the lower-case MIME type and its charset.
void parseContentType(const std::string& contentType, std::string& mimeType, std::string& charset);

// A MIME type guessed from the extension of a URL's path ("application/octet-stream" when unknown).
std::string mimeTypeForPathExtension(const std::string& urlOrPath);

// A response as a URL cache keeps it: the response and its body bytes.
struct CachedURLResponse {
  HTTPURLResponse response;
  Data data;
  Json userInfo;  // whatever the cache wants to keep beside it

  static std::shared_ptr<CachedURLResponse> create(HTTPURLResponse response, Data data);
};

}  // namespace platform::net
