#pragma once
// Where a face request's outcome goes: the parsed reply or an error, and the
// caller's tag. Optional: false means "does not respond". Main thread.
#include <optional>

#include "face-check/model/JQFaceError.h"
#include "platform/foundation/Types.h"

class JQFaceRequestDelegate {
 public:
  virtual ~JQFaceRequestDelegate() = default;
  virtual bool requestFinish(const std::optional<platform::Json>& result, const std::optional<JQFaceError>& error,
                             long tag) {
    (void)result, (void)error, (void)tag;
    return false;
  }
};
