#pragma once
// The common configuration, fetched at most once per calendar day: the
// panel's mask colour and transparency, the message-center switch and page,
// and the message-pull limits. Each supplied value (a number, or a text of at
// least one character) is stored under its user default ("VelmoraMaskColor",
// "VelmoraMaskAlpha", "VelmoraMsgCenterKey", "VelmoraMsgCenterUrl"); the time
// limit (180 to 3600 s) and the count (at least 10) only when in range, and
// then applied to the global state at once. Any answer counts as the day's
// configuration; "VelmoraRenewMaskNotification" follows on the main queue.
#include <memory>

#include "plugin-sdk/core/config/VmrCommonConfigDatabaseServer.h"
#include "plugin-sdk/core/config/VmrCommonConfigNetworkServer.h"
#include "plugin-sdk/core/request/VmrModelManager.h"

class VmrCommonConfigManager : public VmrModelManager {
 public:
  static constexpr const char* kRenewMaskNotification = "VelmoraRenewMaskNotification";

  std::shared_ptr<VmrNetworkServer> networkServer() override;
  std::shared_ptr<VmrDatabaseServer> databaseServer() override;

  bool checkIsDownloadData() override;
  void handleBodyData(const std::optional<platform::Json>& body) override;
  void handleResponseErrorInfo(const std::optional<platform::Json>& info) override;
  void handleCommonConfigBodyData(const std::optional<platform::Json>& body);

 private:
  std::shared_ptr<VmrCommonConfigNetworkServer> network_;
  std::shared_ptr<VmrCommonConfigDatabaseServer> database_;
};
