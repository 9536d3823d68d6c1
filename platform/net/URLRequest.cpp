/*
 * Holds the body setters of a request and the encoder that turns the stored body into bytes. A
 * setter only stores the caller's value in the body variant and adjusts the method; encodeBody
 * later picks the branch for the stored form, checks the value and writes it together with its
 * Content-Type. Problems are reported through the optional NetError and an empty result, so
 * nothing half written reaches the caller.
 */
#include "platform/net/URLRequest.h"

#include <openssl/rand.h>

#include <cmath>
#include <cstdio>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/foundation/Value.h"

namespace platform::net {
namespace {

// Why a JSON value cannot be written: empty when it can.
std::string jsonProblem(const Json& value) {
  // Walks depth first and returns the first problem met. For {"a": [1, NaN]} it goes from object
  // to array to number and answers "a number is not finite", which each level passes up unchanged.
  switch (value.type()) {
    case Json::value_t::string:
      return text::isValidUtf8(value.get_ref<const std::string&>()) ? "" : "a text is not valid UTF-8";
    case Json::value_t::number_float:
      return std::isfinite(value.get<double>()) ? "" : "a number is not finite";
    case Json::value_t::object:
      for (const auto& [key, item] : value.items()) {
        if (!text::isValidUtf8(key)) return "a key is not valid UTF-8";
        std::string problem = jsonProblem(item);
        if (!problem.empty()) return problem;
      }
      return "";
    case Json::value_t::array:
      for (const auto& item : value) {
        std::string problem = jsonProblem(item);
        if (!problem.empty()) return problem;
      }
      return "";
    case Json::value_t::binary:
      return "binary values have no JSON form";
    // Null, booleans and integers come here; they can be written whatever their value.
    default:
      return "";
  }
}

std::string randomBoundary() {
  unsigned char bytes[8];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    for (auto& b : bytes) b = static_cast<unsigned char>(std::rand());
  }
  std::string hex;
  // Two digits a byte, zero padded (5 gives "05"), so 8 bytes make 16 digits and the whole
  // boundary is 25 characters long.
  for (unsigned char b : bytes) hex += platform::format("%02x", b);
  return "Boundary+" + hex;
}

// A name inside a quoted Content-Disposition parameter.
std::string quotedParameter(const std::string& text) {
  // A bare quote would end the parameter early and a line break would end the header line, so a"b
  // is written as a%22b. Other characters, the percent sign included, pass through unchanged.
  std::string out;
  for (char c : text) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

void append(Data& data, const std::string& text) { data.insert(data.end(), text.begin(), text.end()); }

bool fail(NetError* error, const std::string& why, const std::string& url) {
  // The caller may pass no error object; the failure is then known only from the empty result of
  // encodeBody.
  if (error) *error = NetError::make(errc::kRequestBodyInvalid, "The request body is not valid: " + why + ".", url);
  return false;
}

}  // namespace

URLRequest::URLRequest(std::string u, double timeout, URLRequestCachePolicy policy)
    : url(std::move(u)), timeoutInterval(timeout), cachePolicy(policy) {}

URLRequest URLRequest::requestWithURL(const std::string& url, double timeout, URLRequestCachePolicy policy) {
  return URLRequest(url, timeout, policy);
}

namespace {
void becomePost(URLRequest& request) {
  // Only GET is replaced, in any letter case, so a PUT chosen before the body was set stays a PUT.
  if (text::equalsIgnoreCase(request.httpMethod, "GET")) request.httpMethod = "POST";
}
}  // namespace

void URLRequest::setBody(Data data, std::string contentType) {
  // The variant holds one body at a time, so each setter discards whatever an earlier one stored.
  body = RawBody{std::move(data), std::move(contentType)};
  becomePost(*this);
}

void URLRequest::setFormBody(Json fields) {
  body = FormBody{std::move(fields)};
  becomePost(*this);
}

void URLRequest::setJsonBody(Json value) {
  body = JsonBody{std::move(value)};
  becomePost(*this);
}

void URLRequest::setMultipartBody(MultipartFormData form) {
  body = std::move(form);
  becomePost(*this);
}

std::optional<EncodedBody> encodeBody(const RequestBody& body, NetError* error, const std::string& failingUrl) {
  // No body is a success with empty data and an empty type, which differs from the empty optional
  // that means failure.
  if (std::holds_alternative<std::monostate>(body)) return EncodedBody{};

  if (const auto* raw = std::get_if<RawBody>(&body)) return EncodedBody{raw->data, raw->contentType};

  if (const auto* form = std::get_if<FormBody>(&body)) {
    // Null fields make an empty form that still carries its Content-Type, unlike a request without
    // a body.
    if (form->fields.is_null()) return EncodedBody{{}, "application/x-www-form-urlencoded; charset=utf-8"};
    if (!form->fields.is_object()) {
      fail(error, "form fields must be a dictionary", failingUrl);
      return std::nullopt;
    }
    // Checked before encoding, so that formEncode is handed only valid UTF-8 keys and texts and
    // finite numbers.
    std::string problem = jsonProblem(form->fields);
    if (!problem.empty()) {
      fail(error, problem, failingUrl);
      return std::nullopt;
    }
    return EncodedBody{dataFromString(url::formEncode(form->fields)),
                       "application/x-www-form-urlencoded; charset=utf-8"};
  }

  if (const auto* json = std::get_if<JsonBody>(&body)) {
    // A bare text, number or null is refused at the top level, though each may appear inside an
    // object or array.
    if (!json->value.is_object() && !json->value.is_array()) {
      fail(error, "JSON text must be an object or an array", failingUrl);
      return std::nullopt;
    }
    std::string problem = jsonProblem(json->value);
    if (!problem.empty()) {
      fail(error, problem, failingUrl);
      return std::nullopt;
    }
    return EncodedBody{dataFromString(value::toJsonString(json->value)), "application/json"};
  }

  // The other four alternatives have returned above, so std::get finds the multipart form here.
  const auto& multipart = std::get<MultipartFormData>(body);
  // Chosen once for the whole body: the separators, the closing line and the Content-Type must all
  // carry the same boundary.
  std::string boundary = multipart.boundary.empty() ? randomBoundary() : multipart.boundary;
  Data out;
  for (const auto& [name, value] : multipart.fields) {
    if (!text::isValidUtf8(name) || !text::isValidUtf8(value)) {
      fail(error, "a form field is not valid UTF-8", failingUrl);
      return std::nullopt;
    }
    // With boundary B, the field a = 1 becomes "--B", the Content-Disposition line with name="a",
    // a blank line, then "1", each ended by CR LF. The blank line divides headers from value; the
    // value is written unescaped.
    append(out, "--" + boundary + "\r\n");
    append(out, "Content-Disposition: form-data; name=\"" + quotedParameter(name) + "\"\r\n\r\n");
    append(out, value);
    append(out, "\r\n");
  }
  for (const auto& file : multipart.files) {
    if (!text::isValidUtf8(file.name) || !text::isValidUtf8(file.fileName)) {
      fail(error, "a file part's name is not valid UTF-8", failingUrl);
      return std::nullopt;
    }
    // Points at the bytes in memory unless a path is given, which takes precedence. fromDisk is
    // declared outside the if so that the pointer stays valid until the bytes are appended.
    const Data* bytes = &file.data;
    Data fromDisk;
    if (!file.path.empty()) {
      auto contents = FileManager::contentsAtPath(file.path);
      if (!contents) {
        fail(error, "cannot read the file of part \"" + file.name + "\"", failingUrl);
        return std::nullopt;
      }
      fromDisk = std::move(*contents);
      bytes = &fromDisk;
    }
    append(out, "--" + boundary + "\r\n");
    append(out, "Content-Disposition: form-data; name=\"" + quotedParameter(file.name) + "\"; filename=\"" +
                    quotedParameter(file.fileName) + "\"\r\n");
    // The struct's default type can be overwritten with an empty text, so the fallback is applied
    // again here.
    append(out, "Content-Type: " + (file.contentType.empty() ? std::string("application/octet-stream") : file.contentType) +
                    "\r\n\r\n");
    out.insert(out.end(), bytes->begin(), bytes->end());
    append(out, "\r\n");
  }
  // The trailing "--" marks the end of the parts. A form without fields or files consists of this
  // line alone.
  append(out, "--" + boundary + "--\r\n");
  return EncodedBody{std::move(out), "multipart/form-data; boundary=" + boundary};
}

}  // namespace platform::net
