#pragma once
// A thin forwarder to a push client that the host may provide under the
// class name "VmrkDrop" (see VmrkDrop.h). Without such a class, as in this
// system, every operation does nothing. Class operations; main thread.
#include <memory>

class VelmoraPushMessage {
 public:
  // Starts the push client with its shared instance as both of its
  // delegates, then gives the shared instance the host's delegate.
  static void startPushServiceWithDelegate(const std::shared_ptr<void>& delegate);
  // The push client ignores the location when the GPS is not used.
  static void isOpenGpsOfkDrop(bool useGps);
  static void isUseWebViewOfkDrop(bool useWebView);
  static void setDisplayViews(const std::shared_ptr<void>& views);
};
