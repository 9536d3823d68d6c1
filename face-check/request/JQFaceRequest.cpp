/*
 * Works in two stages: a request method builds and stores an encrypted envelope, and requestStart
 * posts it later. Both request methods go through build, which leaves either a head and a body or
 * neither, and then arrange the body for their transaction. The reply comes back through reply,
 * whose reading depends on the stored type, and outcomes leave through finish, which adds the
 * caller's tag. Since the delegate and tag are stored by build, a request has to be built before
 * its failures can reach anyone.
 */
#include "face-check/request/JQFaceRequest.h"

#include <fstream>
#include <iterator>

#include "face-check/settings/JQFaceSetting.h"
#include "face-check/tools/FaceCheckTools.h"
#include "face-check/tools/NSDataEncryption.h"
#include "hybrid-framework/crypto/KVCrypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Charset.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SecureRandom.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/render/GraphicsInstall.h"
#include "platform/foundation/Value.h"

using platform::Data;
using platform::Json;

namespace {

// The lower-case digits every hex text of the requests is written with.
constexpr char kHexDigits[] = "0123456789abcdef";

// Writes two digits per byte, high half first, so the text is exactly twice as long as the bytes
// and keeps their leading zeros.
std::string hex(const Data& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) out += JQFaceRequest::stringFromByte(byte);
  return out;
}

// The result is a signed int so that -1 can mark a character that is no hex digit; change tests
// for it before combining two digits.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The DER certificate of the environment, from "myface.bundle".
std::optional<Data> certificate() {
  // Environment 1 is the single value that selects the production file; 0, 2 or any other number
  // falls to the staging one.
  const char* name = JQFaceSetting::share()->environment() == 1 ? "prd_public_key" : "stg_public_key";
  auto bundle = platform::Bundle::mainBundle();
  auto path = bundle ? bundle->pathForResource(std::string("myface.bundle/") + name, "der") : std::nullopt;
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened also ends up here, because reading from a failed stream yields no
  // bytes. Whether the bytes really are a certificate shows later, when rsaEncrypt uses them.
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

JQFaceError error(const std::string& domain, long code, const std::string& description) {
  return JQFaceError{domain, code, description, Json{{"NSLocalizedDescription", description}}};
}

}  // namespace

std::shared_ptr<JQFaceRequest> JQFaceRequest::init() { return std::make_shared<JQFaceRequest>(); }

// The upper and lower four bits each index the digit table: 0xA5 gives 10 and 5, hence "a5".
std::string JQFaceRequest::stringFromByte(std::uint8_t byte) { return {kHexDigits[byte >> 4], kHexDigits[byte & 15]}; }

std::string JQFaceRequest::getArcNum() {
  std::string key(32, '0');
  for (auto& c : key) c = kHexDigits[platform::SecureRandom::random() & 0xF];
  return key;
}

// Turns each pair of digits into one byte, so "0f" becomes 0 * 16 + 15 = 15. The length test comes
// first because the loop reads key[i + 1] and needs an even count.
std::optional<Data> JQFaceRequest::change(const std::string& key) {
  if (key.size() != 32) return std::nullopt;
  Data bytes;
  for (std::size_t i = 0; i < key.size(); i += 2) {
    const int high = hexValue(key[i]), low = hexValue(key[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

// Padding rounds the text up to whole 16-byte blocks and adds a full block when it already fits.
// An 18-character id therefore becomes 32 bytes and 64 hex digits, and an empty text still gives
// 32 digits.
std::optional<std::string> JQFaceRequest::AesEncryptString(const std::string& text, const std::string& key) {
  auto bytes = change(key);
  if (!bytes) return std::nullopt;
  auto sealed = NSDataEncryption::AES256EncryptWithKey(platform::dataFromString(text), *bytes);
  if (!sealed) return std::nullopt;
  return hex(*sealed);
}

// The peer has to undo three layers: hex, AES, then Base64. Base64 adds a third and hex doubles
// that, so the result is at least 8/3 the size of the data.
std::optional<std::string> JQFaceRequest::AesEncryptData(const Data& data, const std::string& key) {
  return AesEncryptString(KVCrypt::Encode_base64_NSDataToNSString(data), key);
}

std::optional<std::string> JQFaceRequest::rsaEncrypt(const std::string& text) {
  auto der = certificate();
  if (!der) return std::nullopt;
  auto sealed = KVCrypt::Encrypt_RSA_WithPKCS1(text, *der);  // nothing without an RSA key
  if (!sealed) return std::nullopt;
  std::string out;
  for (char c : *sealed)
    if (c != ' ' && c != '\r' && c != '\n' && c != '\t') out += c;
  return out;
}

// The delegate and tag are stored before anything can fail, so that requestStart can report a
// failed build. Dropping the old head and body at the same point keeps a failed rebuild from
// sending the previous envelope.
void JQFaceRequest::build(std::weak_ptr<JQFaceRequestDelegate> delegate, long tag, const std::string& userId, int type,
                          const std::shared_ptr<platform::ui::Image>& picture, double quality) {
  delegate_ = std::move(delegate);
  tag_ = tag;
  userId_ = userId;
  type_ = type;
  requestHead_.reset();
  requestBody_.reset();
  auto bitmap = picture ? platform::ui::render::bitmapFor(*picture) : nullptr;
  // A missing picture, a missing bitmap and a failed encoding all end as empty bytes, which the
  // joint test below turns into a failed build.
  const Data jpeg = bitmap ? bitmap->jpegRepresentation(quality) : Data{};
  const std::string key = getArcNum();
  auto pictureValue = jpeg.empty() ? std::nullopt : AesEncryptData(jpeg, key);
  auto userValue = AesEncryptString(userId, key);
  // The same key text must seal the picture and the user id and open the work key, since the peer
  // learns it from there. With the second text appended, 64 characters are encrypted.
  auto workKey = rsaEncrypt(key + getArcNum());
  if (!pictureValue || !userValue || !workKey) {
    APP_LOG_WARNING(kLogTag, "the request could not be built");
    return;
  }
  Json head = {{"time", FaceCheckTools::getTime()}, {"transCode", type == 0 ? "1001" : "2001"}};
  if (type == 0) {
    auto bundle = platform::Bundle::mainBundle();
    head["boundId"] = bundle ? bundle->bundleIdentifier().value_or("") : "";
  }
  // These entries are copied last, so one named like a built-in entry replaces it: a "transCode"
  // in the settings wins over "1001" or "2001".
  const Json& extra = JQFaceSetting::share()->environmentDict();
  if (extra.is_object())
    for (auto it = extra.begin(); it != extra.end(); ++it) head[it.key()] = it.value();
  requestHead_ = std::move(head);
  // The caller fills in the transaction's own entries.
  requestBody_ = Json{{"userId", *userValue}, {"picture", *pictureValue}, {"workKey", *workKey}};
}

void JQFaceRequest::requestSendImageWithDelegate(std::weak_ptr<JQFaceRequestDelegate> delegate, long tag,
                                                 const std::string& userIdType, const std::string& userId,
                                                 const std::shared_ptr<platform::ui::Image>& picture,
                                                 const std::string& personImageInfo) {
  build(std::move(delegate), tag, userId, 0, picture, 0.5);
  if (!requestBody_) return;
  // The new object is complete before the assignment replaces the old one, so b can still be read
  // while it is being built. A fresh object also puts userIdType first in the posted text.
  const Json& b = *requestBody_;
  requestBody_ = Json{{"userIdType", userIdType},
                      {"userId", b["userId"]},
                      {"picture", b["picture"]},
                      {"workKey", b["workKey"]},
                      {"pictureAttr", personImageInfo}};
}

void JQFaceRequest::requestComparedImageWithDelegate(std::weak_ptr<JQFaceRequestDelegate> delegate, long tag,
                                                     const std::string& userIdType, const std::string& userId,
                                                     const std::string& pictureNo,
                                                     const std::shared_ptr<platform::ui::Image>& comparedPicture,
                                                     const std::string& comparedPictureType) {
  // Type 1 makes reply look for a similarity. The JPEG is encoded at quality 0.0 here, against 0.5
  // for an upload, and build's "picture" is renamed to "comparedPicture".
  build(std::move(delegate), tag, userId, 1, comparedPicture, 0.0);
  if (!requestBody_) return;
  const Json& b = *requestBody_;
  requestBody_ = Json{{"userIdType", userIdType},         {"userId", b["userId"]},
                      {"pictureNo", pictureNo},           {"comparedPicture", b["picture"]},
                      {"comparedPictureType", comparedPictureType}, {"workKey", b["workKey"]}};
}

// Both early failures call the delegate before this method returns, whereas a posted request
// answers later. The head and body are read but not consumed, which lets the same envelope be
// started again.
void JQFaceRequest::requestStart() {
  auto url = JQFaceSetting::share()->url();
  if (!url) {
    finish(std::nullopt, error("未设置环境", -1000, "did not set url"));
    return;
  }
  if (!requestHead_ || !requestBody_) {
    finish(std::nullopt, error("body或head参数错误", -1002, "body or head is NULL"));
    return;
  }
  postURL(*url, *requestHead_, *requestBody_);
}

void JQFaceRequest::postURL(const std::string& url, const Json& head, const Json& body) {
  auto request = platform::net::URLRequest::requestWithURL(
      url, kTimeout, platform::net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
  request.httpMethod = "POST";
  request.setBody(platform::dataFromString("requestHead=" + head.dump() + "&requestBody=" + body.dump()));
  // The callback holds a shared pointer to the request, so the caller may drop its own while the
  // reply is pending. shared_from_this needs the object to be owned by a shared_ptr, as init
  // arranges.
  platform::net::HTTPClient::shared()->dataTask(request, [self = shared_from_this()](const platform::net::HTTPResult& r) {
    if (r.error) {
      self->finish(std::nullopt, JQFaceError{r.error->domain, r.error->code, r.error->description,
                                             Json{{"NSLocalizedDescription", r.error->description}}});
      return;
    }
    self->reply(r.data);
  });
}

void JQFaceRequest::reply(const Data& bytes) {
  std::optional<Json> parsed;
  if (auto text = platform::charset::decode(bytes, platform::charset::Encoding::Gb18030)) {
    parsed = platform::value::parseJson(*text);
  }
  // Points into parsed, so it is usable only while parsed lives. It is null when the reply is not
  // JSON, not an object or has no "data".
  const Json* data = parsed && parsed->is_object() && parsed->contains("data") ? &(*parsed)["data"] : nullptr;
  APP_LOG(kLogTag, "服务器返回: " + std::to_string(bytes.size()) + " bytes, returnCode " +
                       (data && data->is_object() && data->contains("returnCode") ? (*data)["returnCode"].dump() : "none"));
  // An upload's reply is passed on unjudged: a refusal code arrives as a result without an error,
  // and an unreadable reply as neither.
  if (type_ == 0) {
    finish(parsed, std::nullopt);
    return;
  }
  if (!data || !data->is_object()) {
    finish(std::nullopt, error("请求解析失败", -1001, "no image no ID"));
    return;
  }
  auto code = data->find("returnCode");
  auto message = data->find("returnMsg");
  // The end tests must come before the dereferences. The code has to be the text "00"; a number 0
  // does not match.
  if (code != data->end() && *code == "00" && message != data->end() && message->is_string() && *message != "<null>") {
    finish(Json{{"similarity", *message}}, std::nullopt);
    return;
  }
  // Here the delegate receives the parsed reply together with the error, so a result alone does
  // not mean success.
  finish(parsed, error("请求参数错误", -1001, "no image no ID"));
}

void JQFaceRequest::finish(const std::optional<Json>& result, const std::optional<JQFaceError>& error) {
  // Locking keeps the delegate alive during the call. If it is already gone, the outcome is
  // dropped.
  if (auto d = delegate()) d->requestFinish(result, error, tag_);
}
