#pragma once
// The agent's login as the host reports it, filled in place on the record
// VelmoraLib holds before the host calls appLoginType. Every field is "" until
// the host sets it; an empty ticket means logged out. The three values are
// secrets: never logged.
#include <string>

struct LoginInfo {
  std::string ssoTicket;      // single-sign-on ticket
  std::string sessionSecret;  // key of the request signatures
  std::string vorbId;         // the agent's member id (message-center user, analytics)
};
