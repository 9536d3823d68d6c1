#pragma once
// For the command tests: what the harness page records for an answer
// ([function, typeof, value]).
#include <string>

#include "platform/foundation/Types.h"
#include "plugin-sdk/web-container/bridge/VmrWebViewBridge.h"

namespace vmr::testing {

// The error report of a code to "onCallVmrNativeError" (quoted form).
inline platform::Json reportOf(unsigned code) {
  platform::Json report = platform::Json::object();
  report["errorCode"] = std::to_string(code);
  report["errorMsg"] = VmrWebViewBridge::errorMessageForCode(code);
  return platform::Json::array({VmrWebViewBridge::kErrorFunction, "string", report.dump()});
}

// A text answer to a function, as the quoted form delivers it.
inline platform::Json answerOf(const std::string& function, const std::string& text) {
  return platform::Json::array({function, "string", text});
}

}  // namespace vmr::testing
