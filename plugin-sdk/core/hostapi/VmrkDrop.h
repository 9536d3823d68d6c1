#pragma once
// The push client a host may bring for VelmoraPushMessage: a class
// registered in the class registry under "VmrkDrop" (as this type). An
// instance stands for the class: share() gives its shared instance, the
// other operations are the class's, except setDelegate, which the shared
// instance answers. This system registers none.
#include <memory>

#include "platform/foundation/Types.h"

class VmrkDrop {
 public:
  static constexpr const char* kClassName = "VmrkDrop";
  virtual ~VmrkDrop() = default;

  virtual std::shared_ptr<VmrkDrop> share() = 0;
  virtual void startPushServicePushDelegate(const std::shared_ptr<VmrkDrop>& pushDelegate,
                                            const std::shared_ptr<VmrkDrop>& tokenDelegate) = 0;
  // The host's delegate (any object the push client knows).
  virtual void setDelegate(const std::shared_ptr<void>& delegate) = 0;
  // Flags as number objects.
  virtual void ignoreGPS(const platform::Json& ignore) = 0;
  virtual void setRemoteNotificationActionIMPInSDK(const platform::Json& inSdk) = 0;
  virtual void setDisplayViews(const std::shared_ptr<void>& views) = 0;
};
