#include "plugin-sdk/web-container/commands/device/KVInterface_GetDeviceId.h"

#include "platform/foundation/ProcessServices.h"

std::shared_ptr<KVInterface_GetDeviceId> KVInterface_GetDeviceId::sharedKVInterface_GetDeviceId() {
  static platform::ProcessInstance<KVInterface_GetDeviceId> instance;
  return instance.get([] { return std::shared_ptr<KVInterface_GetDeviceId>(new KVInterface_GetDeviceId()); });
}

void KVInterface_GetDeviceId::getDeviceId(const VmrPageCall& call) {
  if (!call.checkLength(1)) return;
  getDeviceIdArgs_ = call;
  auto manager = SSJQManager::create();
  manager->setDelegate(weak_from_this());
  pending_.push_back({manager, call});
  // The keychain's identifier reports before this returns.
  manager->requestDeviceID();
}

std::optional<VmrPageCall> KVInterface_GetDeviceId::takeCall(SSJQManager& manager) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->manager.get() != &manager) continue;
    VmrPageCall call = it->call;
    pending_.erase(it);
    return call;
  }
  return std::nullopt;
}

void KVInterface_GetDeviceId::onRequestDeviceIdSuccess(SSJQManager& manager, const std::string& identifier) {
  auto call = takeCall(manager);
  if (!call) return;
  platform::Json answer = platform::Json::object();
  answer["deviceId"] = identifier;
  call->succeedWithObject(answer);
}

void KVInterface_GetDeviceId::onRequestDeviceIdFail(SSJQManager& manager) {
  auto call = takeCall(manager);
  if (call) call->reportError(VmrBridgeError::RequestFailed);
}
