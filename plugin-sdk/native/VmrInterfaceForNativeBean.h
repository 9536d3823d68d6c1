#pragma once
// The entry through which a native plug-in talks back to the SDK: it closes
// itself (and asks for a login, forgets the current plug-in, or opens the
// unified login or add-phone page), calls a function of the plug-in page now
// open, and opens the two account pages with its own parameters.
//
// A page function is called only when its name is a plain script name
// ([A-Za-z_$][A-Za-z0-9_$.]*) and, for a JSON argument, when the argument
// parses as JSON; a text argument goes in as the contents of a single-quoted
// string. Missing parameters end an operation with one log line. Logs never
// carry the access ticket, the security key, signatures or the login
// contexts. Class operations; main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

// What happens after a native plug-in's view has closed.
enum class VmrNativeCloseType : std::int64_t {
  BackToLogin = 8000,   // the host is asked to log in again
  ForgetPlugin = 8001,  // the current plug-in is forgotten
  UnifiedLogin = 8002,  // the unified login page opens with the parameters
  AddPhone = 8003,      // the add-phone-number page opens with the parameters
};

class VmrInterfaceForNativeBean {
 public:
  static void vmrNativePluginCloseWithType(std::int64_t type, const platform::Json& paramData);
  // {"jsName", "jsonObjString", "isJsonObject" ("YES": the argument is JSON)}.
  static void vmrNativePluginCallH5(const platform::Json& dict);
  static void vmrClearNativePluginData();
  // {"zqwLoginURL"} or {"acessticket", "appid", "securityKey", "targetAppId", "loginType"}.
  static void getZQWRUQLoginWebViewToLoginWithParams(const platform::Json& params);
  // {"acessticket", "securityKey"}.
  static void getAddRuqPhoneWebViewWithParams(const platform::Json& params);

  // The script vmrNativePluginCallH5 evaluates; nothing when the name or the JSON is refused.
  static std::optional<std::string> pageCallScript(const platform::Json& dict);
};
