#pragma once
// A push-server request: the URL request with its parameters encoded.
//
// For "GET" and "DELETE" the parameters go into the URL's query ("?" or, when
// the URL already has one, "&" before them); for any other method they are
// the UTF-8 body, with the Content-Type "application/x-www-form-urlencoded"
// (the only header set). The platform's default time-out and cache policy
// stay.
//
// Encoding: a dictionary gives "key=value" for each entry in its order, an
// array the pairs of each of its dictionaries in array order (so a key may
// repeat: msgid=a&msgid=b), joined with "&". Keys and text values are
// escaped with every character that may not stand in a URL, plus each of
// ":/.?&=;+!@$()~" and "#"; numbers and booleans go by their text ("1.5",
// "1"). Escaping "#" is ours: unescaped, a "#" in a GET query would cut the
// rest off as a fragment. Other values (null, arrays and dictionaries inside
// a pair) go by their description, escaped too, so they can never break the
// body or the URL. Parameters that are neither a dictionary nor an array
// give no body or query and a log line.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/net/URLRequest.h"

class KDNetworkRequest : public platform::net::URLRequest {
 public:
  static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

  // A missing method means "GET"; null parameters mean none.
  static std::shared_ptr<KDNetworkRequest> requestWithURLString(const std::string& urlString,
                                                                const std::optional<std::string>& method,
                                                                const platform::Json& parameters);
  static std::shared_ptr<KDNetworkRequest> initWithURLString(const std::string& urlString,
                                                             const std::optional<std::string>& method,
                                                             const platform::Json& parameters);

  static std::string queryStringFromDictionaryParameter(const platform::Json& dictionary);
  static std::string queryStringFromArrayParameter(const platform::Json& array);
  // The encoded parameters; nothing (and a log line) for anything but a dictionary or an array.
  static std::optional<std::string> URLEncodingFromParameters(const platform::Json& parameters);
  // The URL with the parameters' query appended ("?" or "&" before it).
  static std::string addQueryStringToURLWithURLString(const std::string& urlString, const platform::Json& parameters);
  // One key or text value, escaped as above.
  static std::string escape(const std::string& text);
};
