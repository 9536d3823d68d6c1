#pragma once
// The face service's two transactions: storing a face picture ("1001",
// upload) and comparing one with a stored picture ("2001", compare). A
// build makes the envelope: a fresh AES key text K (32 lower-case hex digits
// from the platform's secure random source), the picture (JPEG, Base64) and
// the user id encrypted under K (AES-128-ECB, PKCS#7, lower-case hex), and
// the work key (K and a second key text) encrypted with RSA PKCS#1 v1.5 in
// blocks under the public key of the environment's certificate in
// "myface.bundle" (environment 1 "prd_public_key", otherwise
// "stg_public_key"). The head carries "time", "transCode", for uploads
// "boundId", then every entry of JQFaceSetting's dictionary. requestStart
// posts "requestHead=<head>&requestBody=<body>" (compact JSON texts, as the
// peer reads them) to JQFaceSetting's url: 30 s, the local cache ignored,
// the reply read as GB 18030 JSON and handed to the delegate on the main
// queue. A request may be started again with the same envelope.
//
// Where this differs from the design it follows: a build that cannot be
// completed (no certificate, one without an RSA key, a picture that cannot
// be encoded) leaves nothing built, so requestStart reports "body or head is
// NULL" and sends nothing; the delegate is held weakly; the reply is logged
// by its length and "returnCode" only. Keys, ids, pictures and envelopes
// are never logged or written anywhere. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "face-check/request/JQFaceRequestDelegate.h"
#include "platform/foundation/Types.h"
#include "platform/ui/Image.h"

class JQFaceRequest : public std::enable_shared_from_this<JQFaceRequest> {
 public:
  static constexpr const char* kLogTag = "facecheck";
  static constexpr double kTimeout = 30;

  static std::shared_ptr<JQFaceRequest> init();

  void requestSendImageWithDelegate(std::weak_ptr<JQFaceRequestDelegate> delegate, long tag, const std::string& userIdType,
                                    const std::string& userId, const std::shared_ptr<platform::ui::Image>& picture,
                                    const std::string& personImageInfo);
  void requestComparedImageWithDelegate(std::weak_ptr<JQFaceRequestDelegate> delegate, long tag,
                                        const std::string& userIdType, const std::string& userId,
                                        const std::string& pictureNo,
                                        const std::shared_ptr<platform::ui::Image>& comparedPicture,
                                        const std::string& comparedPictureType);
  void requestStart();

  // ---- the envelope's steps
  // A new key text: 32 digits of 0-9a-f, each a random number's low 4 bits.
  std::string getArcNum();
  // The bytes as Base64 text, encrypted under the key text: lower-case hex.
  std::optional<std::string> AesEncryptData(const platform::Data& data, const std::string& key);
  // The text's UTF-8 bytes encrypted under the key text: lower-case hex.
  std::optional<std::string> AesEncryptString(const std::string& text, const std::string& key);
  // A key text read as hexadecimal (either case): 16 bytes; nothing unless 32 hex digits.
  static std::optional<platform::Data> change(const std::string& key);
  static std::string stringFromByte(std::uint8_t byte);
  // The text encrypted with the environment's public key, Base64 without white space.
  std::optional<std::string> rsaEncrypt(const std::string& text);
  void postURL(const std::string& url, const platform::Json& head, const platform::Json& body);

  long tag() const { return tag_; }
  int type() const { return type_; }
  const std::string& userId() const { return userId_; }
  const std::optional<platform::Json>& requestHead() const { return requestHead_; }
  const std::optional<platform::Json>& requestBody() const { return requestBody_; }
  std::shared_ptr<JQFaceRequestDelegate> delegate() const { return delegate_.lock(); }

  JQFaceRequest() = default;

 private:
  void build(std::weak_ptr<JQFaceRequestDelegate> delegate, long tag, const std::string& userId, int type,
             const std::shared_ptr<platform::ui::Image>& picture, double quality);
  void finish(const std::optional<platform::Json>& result, const std::optional<JQFaceError>& error);
  void reply(const platform::Data& body);

  std::weak_ptr<JQFaceRequestDelegate> delegate_;
  long tag_ = 0;
  std::string userId_;
  int type_ = 0;
  std::optional<platform::Json> requestHead_;
  std::optional<platform::Json> requestBody_;
};
