#pragma once
// The page commands through which a plug-in page takes part in the agent's
// login (categories SSOLogin, LoginUpgrade, NotifyLogin, CheckLoginStatus,
// SendMessage and GetReturnURL of KVInterface):
// - "getSSOLogin" {"redirectURL"}: keeps the page to open after the next
//   login, closes the page with close type 0 (the host is asked to log in)
//   and, while a ticket is held, drops the tiles' login-bound content;
// - "loginUpgrade" and "notifyLogin" {"vorbId", "key", "SSOTicket"}: a login
//   or an account upgrade happened in the page; the login values are taken
//   and the user information, tile contents and messages are refreshed;
// - "checkLoginStatus": the login state from the server (KVInterface_CheckLoginStatus);
// - "sendMessage" [name]: "getSSOTicket", "getSSOToken", "getDeviceInfo" or
//   "getXUQPoints" (the name in any case) answers its object;
// - "getReturnURL": the page to return to.
//
// Trusted pages only (VmrCommandTrust, VmrPageTrust): "loginUpgrade",
// "notifyLogin", "getSSOLogin" and "getReturnURL" answer any other page with
// err 1004, "checkLoginStatus" with its failure text, "sendMessage" with the
// error object of the name asked for; nothing is read, written or requested
// for it.
//
// No login value, ticket or signature is logged. Main thread only.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class VmrLoginCommands {
 public:
  static void addCommands();
  // The error object of a "sendMessage" name (any case), or nothing for a
  // name that is none of the four.
  static std::optional<platform::Json> sendMessageError(const std::string& name);

  // The plug-in whose business content carries the agent's points.
  static constexpr const char* kPointsPluginId = "JQ02100000000_02_JF";
  static constexpr const char* kLoginTimeStampKey = "VelmoraLoginTimeStampKey";
  static constexpr const char* kRenewPluginContentNotification = "VelmoraRenewPluginContentNotification";
};
