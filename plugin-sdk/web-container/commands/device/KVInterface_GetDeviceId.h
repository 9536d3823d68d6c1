#pragma once
// The page command "getDeviceId": the device identifier of the outside
// device-id service, kept in the keychain after the first success
// (SSJQManager). The process-wide object keeps the latest call
// (getDeviceIdArgs) and is the delegate of every device-id client it starts.
//
// Each call is answered in its own request context: {"deviceId"} to its
// success function, or the error report 1000 when the identifier could not
// be had; a second call while the first one waits does not take the first
// one's answer (each client reports for the call that started it). Main thread.
#include <memory>
#include <optional>
#include <vector>

#include "plugin-sdk/web-container/bridge/VmrPageCall.h"
#include "plugin-sdk/web-container/commands/device/SSJQManager.h"

class KVInterface_GetDeviceId : public SSJQManagerDelegate, public std::enable_shared_from_this<KVInterface_GetDeviceId> {
 public:
  static std::shared_ptr<KVInterface_GetDeviceId> sharedKVInterface_GetDeviceId();

  // An array of 2 or more elements, else the report 1004.
  void getDeviceId(const VmrPageCall& call);
  void onRequestDeviceIdSuccess(SSJQManager& manager, const std::string& identifier) override;
  void onRequestDeviceIdFail(SSJQManager& manager) override;

  const std::optional<VmrPageCall>& getDeviceIdArgs() const { return getDeviceIdArgs_; }
  // Requests started and not reported yet.
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  KVInterface_GetDeviceId() = default;
  // The call a client was started for, taken out of the pending list.
  std::optional<VmrPageCall> takeCall(SSJQManager& manager);

  struct Pending {
    std::shared_ptr<SSJQManager> manager;
    VmrPageCall call;
  };
  std::optional<VmrPageCall> getDeviceIdArgs_;
  std::vector<Pending> pending_;
};
