#pragma once
// What a signing session reports to its host: exactly one of the two calls,
// on the main thread. Both are required.
#include <optional>
#include <string>

#include "platform/foundation/Types.h"

class SignEntranceDelegate {
 public:
  virtual ~SignEntranceDelegate() = default;
  // The signature as JPEG (quality 1.0), the photo as JPEG (nothing without a
  // photo), the recording (nothing without one), and the result string (the
  // evidence package, or its debug form).
  virtual void SignEntranceSucceedCallBackWithSignImageData(const std::optional<platform::Data>& signImage,
                                                            const std::optional<platform::Data>& photo,
                                                            const std::optional<platform::Data>& record,
                                                            const std::string& encodeString) = 0;
  virtual void SignEntranceFailCallBackWithErrorCode(const std::string& code, const std::optional<std::string>& message) = 0;
};
