/*
 * Builds the login POST in two steps: body() joins fixed keys with encoded values into one string,
 * and apply() puts that string and its matching headers on the request.
 */
#include "plugin-sdk/web-container/controller/VmrLoginForm.h"

#include <utility>
#include <vector>

#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/params/VmrEncode.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"

std::string VmrLoginForm::body() {
  auto lib = VelmoraLib::share();
  auto ticket = VmrSignTicket::create();
  // The signature and the time stamp are read from this one ticket object, so they belong
  // together; two tickets could pair a signature with another's time.
  const std::vector<std::pair<const char*, std::string>> parts = {
      {"SSOTicket=", lib->loginInfo() ? lib->loginInfo()->ssoTicket : ""},
      {"&SHA1Value=", ticket->getSignTicket()},
      {"&timestamp=", ticket->timestamp()},
      {"&deviceId=", KVInterface_Statistics::getDeviceID()},
      {"&deviceType=", VmrParamTools::getDeviceName()},
      {"&osVersion=", platform::ui::Device::currentDevice().systemVersion()},
      {"&velMoraSdkVersion=", VmrGlobalVar::sharedVmrGlobalVar()->velMoraSdkVersion()},
      {"&appId=", lib->appInfo() ? lib->appInfo()->appId : ""},
      {"&appVersion=", VmrParamTools::getAppVersion()},
  };
  std::string text;
  // Only the value is encoded, since the keys already carry their own "&" and "=", which must stay
  // literal to separate the fields.
  for (const auto& [name, value] : parts) text += name + VmrEncode::encodeURL(value);
  return text;
}

void VmrLoginForm::apply(platform::net::URLRequest& request) {
  // Built once and kept, because a second body() call would sign anew and the length could then
  // differ from the bytes sent.
  const std::string text = body();
  request.httpMethod = "POST";
  request.setBody(platform::Data(text.begin(), text.end()));
  request.setValueForHTTPHeaderField(std::to_string(text.size()), "Content-Length");
  request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
}
