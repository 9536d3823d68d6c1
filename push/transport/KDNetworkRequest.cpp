#include "push/transport/KDNetworkRequest.h"

#include "platform/foundation/UrlEncoding.h"
#include "platform/foundation/Value.h"
#include "push/log/KDLog.h"

using platform::Json;

namespace {

const platform::url::CharacterSet& allowed() {
  static const auto* set = new platform::url::CharacterSet(
      platform::url::CharacterSet::urlLegal().removing(":/.?&=;+!@$()~#"));
  return *set;
}

std::string valueText(const Json& value) {
  if (value.is_string()) return KDNetworkRequest::escape(value.get<std::string>());
  if (value.is_number() || value.is_boolean()) return platform::value::stringValue(value);
  return KDNetworkRequest::escape(platform::value::description(value));
}

void appendPairs(std::string& out, const Json& dictionary) {
  for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
    out += KDNetworkRequest::escape(it.key());
    out += '=';
    out += valueText(it.value());
    out += '&';
  }
}

std::string withoutLastAmpersand(std::string query) {
  if (!query.empty() && query.back() == '&') query.pop_back();
  return query;
}

}  // namespace

std::string KDNetworkRequest::escape(const std::string& text) { return platform::url::percentEncode(text, allowed()); }

std::string KDNetworkRequest::queryStringFromDictionaryParameter(const Json& dictionary) {
  std::string out;
  if (dictionary.is_object()) appendPairs(out, dictionary);
  return withoutLastAmpersand(std::move(out));
}

std::string KDNetworkRequest::queryStringFromArrayParameter(const Json& array) {
  std::string out;
  if (array.is_array())
    for (const auto& item : array)
      if (item.is_object()) appendPairs(out, item);
  return withoutLastAmpersand(std::move(out));
}

std::optional<std::string> KDNetworkRequest::URLEncodingFromParameters(const Json& parameters) {
  if (parameters.is_object()) return queryStringFromDictionaryParameter(parameters);
  if (parameters.is_array()) return queryStringFromArrayParameter(parameters);
  KD_WARN("Error: Encoding query URL parameters failed");
  return std::nullopt;
}

std::string KDNetworkRequest::addQueryStringToURLWithURLString(const std::string& urlString, const Json& parameters) {
  auto query = URLEncodingFromParameters(parameters);
  if (!query) return urlString;
  return urlString + (urlString.find('?') == std::string::npos ? "?" : "&") + *query;
}

std::shared_ptr<KDNetworkRequest> KDNetworkRequest::initWithURLString(const std::string& urlString,
                                                                      const std::optional<std::string>& method,
                                                                      const Json& parameters) {
  auto request = std::make_shared<KDNetworkRequest>();
  request->url = urlString;
  request->httpMethod = method.value_or("GET");
  if (parameters.is_null()) return request;
  if (request->httpMethod == "GET" || request->httpMethod == "DELETE") {
    request->url = addQueryStringToURLWithURLString(urlString, parameters);
    return request;
  }
  auto query = URLEncodingFromParameters(parameters);
  if (!query) return request;
  request->setValueForHTTPHeaderField(kFormContentType, "Content-Type");
  request->body = platform::net::RawBody{platform::dataFromString(*query), ""};
  return request;
}

std::shared_ptr<KDNetworkRequest> KDNetworkRequest::requestWithURLString(const std::string& urlString,
                                                                         const std::optional<std::string>& method,
                                                                         const Json& parameters) {
  return initWithURLString(urlString, method, parameters);
}
