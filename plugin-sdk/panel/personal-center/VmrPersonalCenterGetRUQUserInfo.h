#pragma once
// The personal-centre user information (action 7): after a login it posts
// the SDK's encrypted envelope (VmrEncryptedPost, application code
// "JQ01100000000_02_GRZX", "access_type" "3") as form fields, decrypts the
// reply's cipher with this request's own random key, sets VmrGlobalVar
// isRUQUser and, for a unified-account user, posts
// "VelmoraUserInfoNotification" with this instance as object and
// {"name", "headurl"}.
//
// Without a ticket or a session secret nothing is sent. A failed post, a
// "code" other than "0", a missing cipher, one that is no Base64 or under
// another key, and decrypted data that is no dictionary change nothing. One
// instance per request: requestUserInfo keeps it alive until its reply is
// handled.
//
// Deviations, for the safety of the views and of the user's data:
// - The reply is handled on the main queue (the request layer's delivery
//   thread), so isRUQUser is written there, right before the post, where the
//   header reads it.
// - No log line carries the reply, the name, the portrait address or the
//   ticket.
// Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrPersonalCenterGetRUQUserInfo : public std::enable_shared_from_this<VmrPersonalCenterGetRUQUserInfo> {
 public:
  static constexpr const char* kApplicationCode = "JQ01100000000_02_GRZX";
  static constexpr const char* kUserInfoNotification = "VelmoraUserInfoNotification";

  static std::shared_ptr<VmrPersonalCenterGetRUQUserInfo> create();
  ~VmrPersonalCenterGetRUQUserInfo();

  // Makes the panel seam's requestUserInfo make a new instance and call it
  // (after the host's login and the login page commands).
  static void registerRequester();

  void requestUserInfo();
  // The post dictionary; draws a new randomPublicKey.
  platform::Json getParameterDic();
  // The completion of the post: the request layer's reply information.
  void handleResponse(const platform::Json& info, bool isError);
  // Trims the ends and removes every CR and LF.
  static std::string handleResultString(const std::string& text);
  // Decrypts the cipher and applies the user information.
  void handleUserInfoResult(const std::string& cipherText);
  // On the main queue: sets isRUQUser YES, then posts.
  void postUserInfoNotification(const platform::Json& userInfo);

  const std::string& accessTicket() const { return accessTicket_; }
  const std::string& randomPublicKey() const { return randomPublicKey_; }

 private:
  VmrPersonalCenterGetRUQUserInfo() = default;
  std::string accessTicket_;
  std::string randomPublicKey_;
};
