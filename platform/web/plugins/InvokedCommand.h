#pragma once
// One command a page queued for a native plug-in: the callback id its
// answers go to ("INVALID" when the page gave no callbacks), the service
// (plug-in) and action names, and the argument list.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

namespace platform::web::plugins {

struct InvokedCommand {
  static constexpr const char* kNoCallback = "INVALID";

  std::string callbackId;
  std::string className;   // the service the page named
  std::string methodName;  // the action
  Json arguments = Json::array();

  // From the page's queue entry [callbackId, service, action, [arguments]];
  // nothing for any other shape.
  static std::optional<InvokedCommand> fromJson(const Json& entry);
  bool hasCallback() const { return !callbackId.empty() && callbackId != kNoCallback; }
  // The argument at an index; null when missing.
  Json argumentAtIndex(std::size_t index) const;
};

}  // namespace platform::web::plugins
