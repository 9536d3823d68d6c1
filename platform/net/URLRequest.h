#pragma once
// A URL request: method, URL, header fields, body, time-out, cache policy and
// user agent. A value; copy it freely.
//
// The body is kept in the form the caller gave (raw bytes, form fields, JSON,
// multipart) and written out when the request is loaded. A body that cannot be
// written (see encodeBody) makes the load fail with errc::kRequestBodyInvalid;
// it never throws.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/net/HTTPHeaders.h"
#include "platform/net/NetError.h"

namespace platform::net {

enum class URLRequestCachePolicy {
  // Ask the shared URL cache first (the default).
  UseProtocolCachePolicy,
  // Never ask the cache; the response is still offered to it.
  ReloadIgnoringLocalCacheData,
  // Any stored answer, stale or not; the network otherwise.
  ReturnCacheDataElseLoad,
  // Any stored answer; without one the load fails with errc::kResourceUnavailable.
  ReturnCacheDataDontLoad,
};

// One file part of a multipart body: the bytes, or the file at `path`.
struct MultipartFile {
  std::string name;      // the form field name
  std::string fileName;  // the file name the server sees
  std::string contentType = "application/octet-stream";
  Data data;
  std::string path;  // read when the body is written, when not empty
};

// A multipart/form-data body: text fields in order, then file parts.
struct MultipartFormData {
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<MultipartFile> files;
  // Empty: a random boundary is made when the body is written.
  std::string boundary;
};

struct RawBody {
  Data data;
  std::string contentType;  // empty: no Content-Type is added
};
// Form fields from a dictionary ("application/x-www-form-urlencoded").
struct FormBody {
  Json fields;
};
// JSON text of an object or array ("application/json").
struct JsonBody {
  Json value;
};

using RequestBody = std::variant<std::monostate, RawBody, FormBody, JsonBody, MultipartFormData>;

// A written body: its bytes and the Content-Type that goes with them.
struct EncodedBody {
  Data data;
  std::string contentType;
};

struct URLRequest {
  std::string url;  // absolute URL text
  std::string httpMethod = "GET";
  HTTPHeaders headers;
  RequestBody body;
  double timeoutInterval = 60;  // seconds without progress before -1001
  URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
  std::string userAgent;  // empty: the header field, else the default user agent
  bool shouldHandleCookies = true;  // send and keep cookies of the shared store
  // A file: URL is loaded only for a caller that asks for a local file here
  // (the web view's loader does, and judges the page's right to it itself);
  // other file loads fail with errc::kUnsupportedURL. Redirects never lead to
  // a file, whatever this says.
  bool allowsLocalFile = false;
  // A 307 or 308 redirect to another origin (scheme, host and port) re-sends
  // the request's body only when the caller allows it here; otherwise the
  // load fails with errc::kBadServerResponse, so a form or a password
  // meant for one server never reaches another.
  bool resendsBodyAcrossOrigins = false;

  URLRequest() = default;
  explicit URLRequest(std::string url, double timeout = 60,
                      URLRequestCachePolicy policy = URLRequestCachePolicy::UseProtocolCachePolicy);
  static URLRequest requestWithURL(const std::string& url, double timeout = 60,
                                   URLRequestCachePolicy policy = URLRequestCachePolicy::UseProtocolCachePolicy);

  // Body setters; the method becomes "POST" when it was "GET".
  void setBody(Data data, std::string contentType = "");
  void setFormBody(Json fields);
  void setJsonBody(Json value);
  void setMultipartBody(MultipartFormData form);

  bool hasBody() const { return !std::holds_alternative<std::monostate>(body); }

  // The value of a header field (case-insensitive name).
  std::string valueForHTTPHeaderField(const std::string& name) const { return headers.get(name); }
  void setValueForHTTPHeaderField(const std::string& value, const std::string& name) { headers.set(name, value); }
};

// Writes a request body. Empty optional, with `error` filled, when the body
// cannot be written:
// - form: the fields must be a dictionary (null counts as empty); values may be
//   texts, numbers, booleans, null (the bare key), arrays ("k[]=v") and
//   dictionaries ("k[sub]=v"); every text must be UTF-8;
// - JSON: an object or an array, texts in UTF-8, finite numbers;
// - multipart: field texts in UTF-8; every file part with a path must be readable.
std::optional<EncodedBody> encodeBody(const RequestBody& body, NetError* error = nullptr,
                                      const std::string& failingUrl = "");

}  // namespace platform::net
