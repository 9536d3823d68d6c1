#pragma once
// The host's message delegate: told the title, content and extension
// dictionary of each pushed or local message. Answering true consumes the
// message: later delegates are not called.
#include <string>

#include "platform/foundation/Types.h"

class PushManagerDelegate {
 public:
  virtual ~PushManagerDelegate() = default;
  virtual bool onMessage(const std::string& title, const std::string& content, const platform::Json& extention) = 0;
};
