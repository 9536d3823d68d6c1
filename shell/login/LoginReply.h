#pragma once
// The account server's answer to a sign-in, as the login screen judges it:
// a JSON object {"code", "message", "body": {"ssoTicket", "vorbId",
// "userId", "sessionSecret", "userName", "privileges"}} parsed with the
// platform's limits. It is accepted when "code" is "0" and the body carries
// a ticket, a member id and the agent's number that signed in; a refusal
// keeps the server's "message" (empty when it gave none). Texts of any
// other type count as missing; "privileges" is kept only as an object.
//
// Plain value, no state; safe on any thread.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

struct LoginReply {
  std::string ssoTicket;
  std::string vorbId;
  std::string sessionSecret;
  std::string userName;
  platform::Json privileges = platform::Json::object();

  // The reply to `userId`'s sign-in; nothing when it refuses or is not one,
  // with the server's message in `message` when it gave one.
  static std::optional<LoginReply> read(const std::string& text, const std::string& userId, std::string& message);
};
