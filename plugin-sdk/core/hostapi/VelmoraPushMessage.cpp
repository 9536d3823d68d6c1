/*
 * Every operation asks the class registry for a client anew and forwards to it, so a class
 * registered later takes effect at the next call.
 */
#include "plugin-sdk/core/hostapi/VelmoraPushMessage.h"

#include "platform/foundation/ClassRegistry.h"
#include "plugin-sdk/core/hostapi/VmrkDrop.h"
#include "plugin-sdk/core/state/VmrLog.h"

namespace {

std::shared_ptr<VmrkDrop> pushClient() {
  auto client = platform::ClassRegistry::create<VmrkDrop>(VmrkDrop::kClassName);
  if (!client) VMR_LOG("没有推送组件VmrkDrop, 不处理");
  return client;
}

}  // namespace

void VelmoraPushMessage::startPushServiceWithDelegate(const std::shared_ptr<void>& delegate) {
  auto client = pushClient();
  if (!client) return;
  // The registry's object stands for the class; the host's delegate goes to the shared instance,
  // and is dropped when share() gives null, though the start is still called.
  auto shared = client->share();
  client->startPushServicePushDelegate(shared, shared);
  if (shared) shared->setDelegate(delegate);
}

void VelmoraPushMessage::isOpenGpsOfkDrop(bool useGps) {
  // The flag turns round: useGps true sends ignoreGPS(false).
  if (auto client = pushClient()) client->ignoreGPS(!useGps);
}

void VelmoraPushMessage::isUseWebViewOfkDrop(bool useWebView) {
  if (auto client = pushClient()) client->setRemoteNotificationActionIMPInSDK(useWebView);
}

void VelmoraPushMessage::setDisplayViews(const std::shared_ptr<void>& views) {
  if (auto client = pushClient()) client->setDisplayViews(views);
}
