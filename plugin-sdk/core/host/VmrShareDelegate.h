#pragma once
// The host object that performs shares when the host handles them itself
// (ShareInfo::isHostHandleShare). Held weakly.
#include <optional>

#include "platform/foundation/Types.h"

class VmrShareDelegate {
 public:
  virtual ~VmrShareDelegate() = default;
  // Shares the content dictionary to the target of that code (0 to 6); answers
  // whether it succeeded. The default does not respond.
  virtual std::optional<bool> useHostShareFunction(const platform::Json& content, int shareItem) {
    (void)content;
    (void)shareItem;
    return std::nullopt;
  }
};
