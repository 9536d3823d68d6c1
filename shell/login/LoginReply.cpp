/*
 * Turns the reply text into a LoginReply through a series of early returns, with the message
 * filled only when a readable object carries a code other than "0".
 */
#include "shell/login/LoginReply.h"

#include "platform/foundation/Value.h"

using platform::value::getString;

std::optional<LoginReply> LoginReply::read(const std::string& replyText, const std::string& userId,
                                           std::string& message) {
  message.clear();
  const platform::Json reply = platform::value::parseJsonOrNull(replyText);
  if (!reply.is_object()) return std::nullopt;
  // The code is compared as text, so a numeric 0 is refused too.
  if (getString(reply, "code") != "0") {
    message = getString(reply, "message");
    return std::nullopt;
  }
  auto found = reply.find("body");
  const platform::Json body = found != reply.end() && found->is_object() ? *found : platform::Json::object();
  LoginReply out;
  out.ssoTicket = getString(body, "ssoTicket");
  out.vorbId = getString(body, "vorbId");
  // Comparing userId keeps an answer meant for another agent from being accepted. This refusal
  // leaves the message empty.
  if (out.ssoTicket.empty() || out.vorbId.empty() || getString(body, "userId") != userId) return std::nullopt;
  out.sessionSecret = getString(body, "sessionSecret");
  out.userName = getString(body, "userName");
  if (auto it = body.find("privileges"); it != body.end() && it->is_object()) out.privileges = *it;
  return out;
}
